#include "Gameplay/MissedShotsText.h"

#include "Gameplay/ShotReview.h"
#include "Platform/Core/Binder.h"

SNIPER_COMPONENT(MissedShotsText);

void MissedShotsText::Bind(Platform::Binder& binder) { binder("text", text); }

std::string MissedShotsText::Line(int missed) { return "Shots missed: " + std::to_string(missed); }

// Also every frame: a shot that fails the level at once is counted after the screen is shown.
void MissedShotsText::Show() {
    if (Platform::Text* shown = text.Get()) shown->SetText(Line(ShotReview::MissedShots()));
}

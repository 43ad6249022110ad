#include "Gameplay/PauseScrene.h"

#include "Platform/Input/TouchControls.h"

SNIPER_COMPONENT(PauseScrene);

void PauseScrene::Bind(Platform::Binder& binder) {
    binder("gpText", gpText);
    binder.Operation("buttonClick", this, &PauseScrene::buttonClick);
}

void PauseScrene::buttonClick(Platform::GameObject* btn) { onPausebuttonclick.Raise(btn); }

void PauseScrene::Update() {
    if (Platform::TouchControls::TakeBackKey()) onPauseBackKey.Raise();
}

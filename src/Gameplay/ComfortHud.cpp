#include "Gameplay/ComfortHud.h"

#include "Menus/Session/ComfortSettings.h"
#include "Platform/Core/Binder.h"

SNIPER_COMPONENT(ComfortHud);

void ComfortHud::Bind(Platform::Binder& binder) {
    binder("mirrored", mirrored)("warnings", warnings)("safeCrosshair", safeCrosshair);
}

void ComfortHud::Mirror(Platform::RectTransform& rect) {
    const float min = rect.anchorMin.x;
    rect.anchorMin.x = 1 - rect.anchorMax.x;
    rect.anchorMax.x = 1 - min;
    rect.pivot.x = 1 - rect.pivot.x;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
}

void ComfortHud::Start() {
    for (const auto& warning : warnings) warningColours_.push_back(warning ? warning->color : Platform::Color{});
    started_ = true;
    ApplyHandedness(ComfortSettings::LeftHanded());
    ApplyColours(ComfortSettings::ColourBlindSafe());
}

void ComfortHud::Update() {
    if (!started_) return;
    if (ComfortSettings::LeftHanded() != leftHanded_) ApplyHandedness(!leftHanded_);
    if (ComfortSettings::ColourBlindSafe() != safe_) ApplyColours(!safe_);
}

void ComfortHud::ApplyHandedness(bool leftHanded) {
    // Mirroring twice is the identity, so each change mirrors once.
    if (leftHanded != leftHanded_)
        for (const auto& element : mirrored)
            if (Platform::RectTransform* rect = element.Get()) Mirror(*rect);
    leftHanded_ = leftHanded;
}

void ComfortHud::ApplyColours(bool safe) {
    for (std::size_t i = 0; i < warnings.size(); ++i)
        if (Platform::Graphic* warning = warnings[i].Get())
            warning->color = safe ? ComfortSettings::WarningColour() : warningColours_[i];
    if (Platform::GameObject* crosshair = safeCrosshair.Get()) {
        crosshair->SetActive(safe);
        if (auto* image = crosshair->GetComponent<Platform::Graphic>()) image->color = ComfortSettings::CrosshairColour();
    }
    safe_ = safe;
}

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

class LookSettings;

/// The settings panel's aim-comfort group: the left-handed HUD, the colour-blind-safe markers and
/// crosshair, the marks over who heard a shot (each a button that flips it, stored at once), and a
/// reset of all aim settings to their defaults (these three, the look sensitivities at 1X and at
/// full zoom, and the vertical look). The group opens over the panel and closes back to it.
class ComfortSettingsPanel final : public Platform::Component {
public:
    /// The group's own panel, shown over the settings panel.
    Platform::Ref<Platform::GameObject> group;
    Platform::Ref<Platform::Text> leftHandedLabel, colourBlindLabel, alarmMarksLabel;
    /// The look part of the settings panel, shown again after a reset.
    Platform::Ref<LookSettings> lookSettings;

    void OpenClicked();
    void CloseClicked();
    void LeftHandedClicked();
    void ColourBlindClicked();
    void AlarmMarksClicked();
    void ResetClicked();

    void Bind(Platform::Binder& binder) override;
    void Start() override { ShowLabels(); }
    /// The settings panel closing closes the group too: it opens on the panel next time.
    void OnDisable() override;

private:
    void Flip(const char* key);
    void ShowLabels();
};

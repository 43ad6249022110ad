#pragma once
#include "Platform/Core/Component.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

/// The settings panel's part for the desktop's mouse look: how far a mouse pixel turns the view at
/// 1X and at full zoom (two sliders), and whether moving the mouse up looks up or down (a button
/// that flips it). Each change is stored at once; DesktopLook reads the stored values in play.
class LookSettings final : public Platform::Component {
public:
    Platform::Ref<Platform::Slider> aimSlider;
    Platform::Ref<Platform::Slider> zoomedAimSlider;
    Platform::Ref<Platform::Text> invertLabel;

    void AimSliderValueChanged();
    void ZoomedAimSliderValueChanged();
    void InvertClicked();

    void Bind(Platform::Binder& binder) override;
    void Start() override { ShowStored(); }
    /// Shows the stored values (without storing them again), as after a reset to defaults.
    void ShowStored();

private:
    void ShowInvert();
};

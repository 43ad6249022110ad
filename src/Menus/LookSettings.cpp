#include "Menus/LookSettings.h"

#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Preferences.h"
#include "Weapons/DesktopLook.h"

SNIPER_COMPONENT(LookSettings);

using Platform::Preferences;

void LookSettings::Bind(Platform::Binder& binder) {
    binder("aimSlider", aimSlider)("zoomedAimSlider", zoomedAimSlider)("invertLabel", invertLabel);
    binder.Operation("AimSliderValueChanged", this, &LookSettings::AimSliderValueChanged)
        .Operation("ZoomedAimSliderValueChanged", this, &LookSettings::ZoomedAimSliderValueChanged)
        .Operation("InvertClicked", this, &LookSettings::InvertClicked);
}

void LookSettings::ShowStored() {
    // Without notifying: showing the stored values must not write them back.
    if (Platform::Slider* slider = aimSlider.Get())
        slider->SetValueWithoutNotify(Preferences::GetFloat(DesktopLook::sensitivityKey, DesktopLook::defaultSensitivity));
    if (Platform::Slider* slider = zoomedAimSlider.Get())
        slider->SetValueWithoutNotify(
            Preferences::GetFloat(DesktopLook::zoomedSensitivityKey, DesktopLook::defaultSensitivity));
    ShowInvert();
}

void LookSettings::AimSliderValueChanged() {
    if (const Platform::Slider* slider = aimSlider.Get()) Preferences::SetFloat(DesktopLook::sensitivityKey, slider->value);
}

void LookSettings::ZoomedAimSliderValueChanged() {
    if (const Platform::Slider* slider = zoomedAimSlider.Get())
        Preferences::SetFloat(DesktopLook::zoomedSensitivityKey, slider->value);
}

void LookSettings::InvertClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    Preferences::SetInt(DesktopLook::invertKey, Preferences::GetInt(DesktopLook::invertKey, 0) != 0 ? 0 : 1);
    ShowInvert();
}

void LookSettings::ShowInvert() {
    if (Platform::Text* label = invertLabel.Get())
        label->SetText(Preferences::GetInt(DesktopLook::invertKey, 0) != 0 ? "UP LOOKS DOWN" : "UP LOOKS UP");
}

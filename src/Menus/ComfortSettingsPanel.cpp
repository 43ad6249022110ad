#include "Menus/ComfortSettingsPanel.h"

#include "Menus/LookSettings.h"
#include "Menus/Session/ComfortSettings.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Preferences.h"
#include "Weapons/DesktopLook.h"

SNIPER_COMPONENT(ComfortSettingsPanel);

namespace {
const char* OnOff(bool on) { return on ? "ON" : "OFF"; }
} // namespace

void ComfortSettingsPanel::Bind(Platform::Binder& binder) {
    binder("group", group)("leftHandedLabel", leftHandedLabel)("colourBlindLabel", colourBlindLabel)(
        "alarmMarksLabel", alarmMarksLabel)("lookSettings", lookSettings);
    binder.Operation("OpenClicked", this, &ComfortSettingsPanel::OpenClicked)
        .Operation("CloseClicked", this, &ComfortSettingsPanel::CloseClicked)
        .Operation("LeftHandedClicked", this, &ComfortSettingsPanel::LeftHandedClicked)
        .Operation("ColourBlindClicked", this, &ComfortSettingsPanel::ColourBlindClicked)
        .Operation("AlarmMarksClicked", this, &ComfortSettingsPanel::AlarmMarksClicked)
        .Operation("ResetClicked", this, &ComfortSettingsPanel::ResetClicked);
}

void ComfortSettingsPanel::OpenClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    ShowLabels();
    if (Platform::GameObject* shown = group.Get()) shown->SetActive(true);
}

void ComfortSettingsPanel::CloseClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    if (Platform::GameObject* shown = group.Get()) shown->SetActive(false);
}

void ComfortSettingsPanel::OnDisable() {
    if (Platform::GameObject* shown = group.Get()) shown->SetActive(false);
}

void ComfortSettingsPanel::LeftHandedClicked() { Flip(ComfortSettings::leftHandedKey); }

void ComfortSettingsPanel::ColourBlindClicked() { Flip(ComfortSettings::colourBlindKey); }

void ComfortSettingsPanel::AlarmMarksClicked() { Flip(ComfortSettings::alarmMarksKey); }

void ComfortSettingsPanel::ResetClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    ComfortSettings::ResetToDefaults();
    for (const char* key : {DesktopLook::sensitivityKey, DesktopLook::zoomedSensitivityKey, DesktopLook::invertKey})
        Platform::Preferences::DeleteKey(key);
    if (LookSettings* look = lookSettings.Get()) look->ShowStored();
    ShowLabels();
}

void ComfortSettingsPanel::Flip(const char* key) {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    ComfortSettings::Toggle(key);
    ShowLabels();
}

void ComfortSettingsPanel::ShowLabels() {
    if (Platform::Text* label = leftHandedLabel.Get()) label->SetText(OnOff(ComfortSettings::LeftHanded()));
    if (Platform::Text* label = colourBlindLabel.Get()) label->SetText(OnOff(ComfortSettings::ColourBlindSafe()));
    if (Platform::Text* label = alarmMarksLabel.Get()) label->SetText(OnOff(ComfortSettings::AlarmMarks()));
}

#include "Menus/LowEndPreset.h"

#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Preferences.h"

SNIPER_COMPONENT(LowEndPreset);

using Platform::Preferences;

bool LowEndPreset::On() { return Preferences::GetInt(key, 0) != 0; }

void LowEndPreset::ChooseAtFirstRun(bool softwareRenderer) {
    if (!Preferences::HasKey(key)) Preferences::SetInt(key, softwareRenderer ? 1 : 0);
}

void LowEndPreset::Bind(Platform::Binder& binder) {
    binder("label", label);
    binder.Operation("Toggle", this, &LowEndPreset::Toggle);
}

void LowEndPreset::Start() { Show(); }

void LowEndPreset::Toggle() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    Preferences::SetInt(key, On() ? 0 : 1);
    Show();
}

void LowEndPreset::Show() {
    if (Platform::Text* text = label.Get()) text->SetText(On() ? "LOW-END ON" : "LOW-END OFF");
}

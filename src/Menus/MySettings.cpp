#include "Menus/MySettings.h"

#include "Menus/Session/Constants.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"

using Platform::Log;
using Platform::Slider;

SNIPER_COMPONENT(MySettings);

namespace {

/// The manager the volumes go through; a scene without one is logged and left alone.
SoundManager* Manager(std::string_view call) {
    if (!SoundManager::Instance) Log::Write("MySettings: no sound manager, " + std::string(call) + " skipped");
    return SoundManager::Instance;
}

} // namespace

void MySettings::Bind(Platform::Binder& binder) {
    binder("musicSlider", musicSlider)("soundSlider", soundSlider)("qualitySlider", qualitySlider);
    binder.Operation("MusicSliderValueChanged", this, &MySettings::MusicSliderValueChanged)
        .Operation("SoundSliderValueChanged", this, &MySettings::SoundSliderValueChanged)
        .Operation("QualitySliderValueChanged", this, &MySettings::QualitySliderValueChanged)
        .Operation("SetQuality", this, &MySettings::SetQuality)
        .Operation("CrossButtonClicked", this, &MySettings::CrossButtonClicked);
}

void MySettings::Start() {
    SoundManager* manager = Manager("showing the volumes");
    // Without a manager both volume sliders keep their scene values.
    if (!manager) return;
    // Without notifying: showing the volumes must not write them back.
    if (Slider* slider = musicSlider.Get()) slider->SetValueWithoutNotify(manager->MusicVolume());
    if (Slider* slider = soundSlider.Get()) slider->SetValueWithoutNotify(manager->SoundVolume());
}

void MySettings::MusicSliderValueChanged() {
    Slider* slider = musicSlider.Get();
    // Looked up even when the slider is missing, so an absent manager is logged either way.
    SoundManager* manager = Manager("MusicSliderValueChanged");
    if (slider && manager) manager->SetMusicVolume(slider->value);
}

void MySettings::SoundSliderValueChanged() {
    Slider* slider = soundSlider.Get();
    SoundManager* manager = Manager("SoundSliderValueChanged");
    if (slider && manager) manager->SetSoundVolume(slider->value);
}

// Needs no sound manager, so the value is stored even in a scene without one.
void MySettings::QualitySliderValueChanged() {
    if (Slider* slider = qualitySlider.Get())
        Platform::Preferences::SetFloat(SingleSceneTemplate::Constants::quality, slider->value);
}

void MySettings::SetQuality(int) {}

void MySettings::CrossButtonClicked() {
    // The static operation copes with a scene that has no manager, so the panel still closes.
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    gameObject().SetActive(false);
}

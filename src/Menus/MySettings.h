#pragma once
#include "Platform/Core/Component.h"
#include "Platform/UI/Slider.h"

/// The settings panel: music and sound volume sliders (applied and stored through the sound
/// manager) and a quality slider whose value is only remembered.
class MySettings final : public Platform::Component {
public:
    Platform::Ref<Platform::Slider> musicSlider;
    Platform::Ref<Platform::Slider> soundSlider;
    Platform::Ref<Platform::Slider> qualitySlider;

    /// The music slider moved: its value becomes the music volume (stored and saved).
    void MusicSliderValueChanged();
    /// The sound slider moved: its value becomes the effect volume (stored and saved).
    void SoundSliderValueChanged();
    /// The quality slider moved: its value is stored under "Quality"; nothing applies it.
    void QualitySliderValueChanged();
    /// Kept for the quality buttons' wiring; changes nothing.
    void SetQuality(int val);
    /// The close button: click sound, panel hidden.
    void CrossButtonClicked();

    void Bind(Platform::Binder& binder) override;
    /// The volume sliders show the current volumes; the quality slider keeps its scene value.
    void Start() override;
};

#pragma once
#include <string_view>

#include "Platform/Core/Component.h"
#include "Platform/UI/Text.h"

/// The low-end preset: drawing as the lowest quality does, without the sun's shadows, so the game
/// holds 60 frames a second without a graphics card. Stored under "LowEndPreset" (1 on, 0 off),
/// chosen on the first run in a window from the renderer (on for a software one), and switched by
/// a button of the settings panel, which this component is: its label says whether it is on.
class LowEndPreset final : public Platform::Component {
public:
    static constexpr std::string_view key = "LowEndPreset";

    Platform::Ref<Platform::Text> label;

    /// Whether the preset is on (off until chosen).
    static bool On();
    /// On the first run, when nothing is stored yet: on for a software renderer, else off.
    /// A stored choice is kept.
    static void ChooseAtFirstRun(bool softwareRenderer);

    /// The settings button: click sound, the preset switched and stored.
    void Toggle();

    void Bind(Platform::Binder& binder) override;
    void Start() override;

private:
    void Show();
};

#pragma once
#include "Platform/Core/Component.h"

namespace Platform {
class Text;
}

/// Shows the zoom slider's value in a label (for trying the slider out).
class DemoSlider final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> sliderValueLabel;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void OnDestroy() override;

    void OnSliderValueChange(float sliderValue);

private:
    bool listening_ = false;
};

#include "Weapons/DemoSlider.h"

#include <cstdio>

#include "Platform/UI/Text.h"
#include "Weapons/SliderController.h"

SNIPER_COMPONENT(DemoSlider);

using QuillCustomeSlider::SliderController;

void DemoSlider::Bind(Platform::Binder& binder) { binder("sliderValueLabel", sliderValueLabel); }

void DemoSlider::Start() {
    SliderController::onSliderValueChange.Add(this, &DemoSlider::OnSliderValueChange);
    listening_ = true;
}

void DemoSlider::OnDestroy() {
    // Skipped when Start never ran, since nothing was added then.
    if (listening_) SliderController::onSliderValueChange.Remove(this, &DemoSlider::OnSliderValueChange);
}

void DemoSlider::OnSliderValueChange(float sliderValue) {
    char shown[16];
    // Two decimals, so 0.456 is shown as 0.46.
    std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(sliderValue));
    if (Platform::Text* label = sliderValueLabel.Get()) label->SetText(shown);
}

#pragma once
#include "App/Demo/DemoLabel.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/ScreenElement.h"

namespace App {

/// A vertical zoom slider: an upward drag of travel pixels takes its value from 0 to 1. It tells
/// the script driver where it is while it is enabled, so that `zoom` can drag it.
class DemoZoomSlider final : public Platform::Component,
                             public Platform::DragHandler,
                             public Platform::ScreenElement {
public:
    /// The part a drag starts on (a child: its drag events bubble up to the slider).
    Platform::Ref<Platform::GameObject> handle;
    Platform::Ref<DemoLabel> label;
    Platform::Vector4 rect{1180, 160, 60, 400};
    /// Pixels of drag from 0 to 1.
    float travel = 400;
    float value = 0;
    /// Maximum magnification shown on the label.
    int maxZoom = 8;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDrag(Platform::PointerEventData& data) override;
    Rect ScreenRect() const override { return {rect.x, rect.y, rect.z, rect.w}; }

private:
    void Show();
};

} // namespace App

#include "App/Demo/DemoZoomSlider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Services/DriverHooks.h"

namespace App {

SNIPER_COMPONENT(DemoZoomSlider);

void DemoZoomSlider::Bind(Platform::Binder& binder) {
    binder("handle", handle)("label", label)("rect", rect)("travel", travel)("value", value)("maxZoom", maxZoom);
}

void DemoZoomSlider::OnEnable() {
    Platform::DriverHooks::ZoomSlider hook;
    hook.value = [this] { return value; };
    hook.travelPixels = [this] { return travel; };
    hook.dragTarget = [this] { return handle.Get() ? handle.Get() : &gameObject(); };
    Platform::DriverHooks::Current().SetZoomSlider(*this, std::move(hook));
    Show();
}

void DemoZoomSlider::OnDisable() { Platform::DriverHooks::Current().ClearZoomSlider(*this); }

void DemoZoomSlider::OnDrag(Platform::PointerEventData& data) {
    if (travel <= 0) return;
    value = Platform::Mathf::Clamp01(value + data.delta.y / travel);
    // Float steps must not leave the ends a hair short.
    if (value > 0.9999f) value = 1;
    if (value < 0.0001f) value = 0;
    Show();
}

void DemoZoomSlider::Show() {
    // A hair of slack: a drag to one half must show the half, not the next step up.
    const float steps = value * static_cast<float>(maxZoom) - 1e-4f;
    const int shown = std::clamp(static_cast<int>(std::ceil(steps)), 1, maxZoom);
    if (DemoLabel* text = label.Get()) text->text = std::to_string(shown) + "X";
}

} // namespace App

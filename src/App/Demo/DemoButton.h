#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/ScreenElement.h"

namespace App {

/// A button on the demo screen: a click runs its wired calls.
class DemoButton final : public Platform::Component,
                         public Platform::PointerDownHandler,
                         public Platform::PointerUpHandler,
                         public Platform::PointerClickHandler,
                         public Platform::ScreenElement {
public:
    bool interactable = true;
    /// Screen rectangle: x, y of the bottom-left corner, width, height (pixels).
    Platform::Vector4 rect{0, 0, 160, 60};
    Platform::SceneEvent onClick;
    /// Held down now.
    bool pressed = false;
    int clicks = 0;

    void Bind(Platform::Binder& binder) override;
    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    void OnPointerClick(Platform::PointerEventData& data) override;
    Rect ScreenRect() const override { return {rect.x, rect.y, rect.z, rect.w}; }
};

} // namespace App

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/ScreenElement.h"

namespace App {

/// A drag area: adds up the drags made on it.
class DemoDragPad final : public Platform::Component,
                          public Platform::BeginDragHandler,
                          public Platform::DragHandler,
                          public Platform::EndDragHandler,
                          public Platform::ScreenElement {
public:
    Platform::Vector4 rect{0, 0, 400, 300};
    /// Total movement of all drags so far, in pixels.
    Platform::Vector2 dragged{0, 0};
    /// Where the pointer was at the last drag event.
    Platform::Vector2 lastPosition{0, 0};
    bool dragging = false;
    int drags = 0;
    int dragEvents = 0;

    void Bind(Platform::Binder& binder) override;
    void OnBeginDrag(Platform::PointerEventData& data) override;
    void OnDrag(Platform::PointerEventData& data) override;
    void OnEndDrag(Platform::PointerEventData& data) override;
    Rect ScreenRect() const override { return {rect.x, rect.y, rect.z, rect.w}; }
};

} // namespace App

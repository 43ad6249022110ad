#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/Pointer.h"

/// A touch position on the screen, in pixels from the bottom-left corner.
using TouchDelegate = Platform::Event<Platform::Vector2>;

/// The drag area for looking: it reports the finger's screen position as a drag begins, moves and
/// ends on it.
class VardoFPSTouchesHandler final : public Platform::Component,
                                     public Platform::BeginDragHandler,
                                     public Platform::DragHandler,
                                     public Platform::EndDragHandler {
public:
    static inline TouchDelegate onTouchBeginEvent;
    static inline TouchDelegate onTouchMovEvent;
    static inline TouchDelegate onTouchEndEvent;

    /// Not used.
    int fingerID = 0;

    void Bind(Platform::Binder& binder) override;
    void OnBeginDrag(Platform::PointerEventData& data) override { onTouchBeginEvent.Raise(data.position); }
    void OnDrag(Platform::PointerEventData& data) override { onTouchMovEvent.Raise(data.position); }
    void OnEndDrag(Platform::PointerEventData& data) override { onTouchEndEvent.Raise(data.position); }
};

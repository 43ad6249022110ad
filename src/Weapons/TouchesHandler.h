#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/UI/Pointer.h"

namespace QuillCustomeSlider {

/// A pointer event of the slider's touch surface: its screen position and the pressing camera.
using TouchDelegate = Platform::Event<Platform::PointerEventData&>;

/// The zoom slider's touch surface: it announces drags that begin on it and every movement of them.
/// A drag that starts elsewhere never reaches it, so it never moves the slider.
class TouchesHandler final : public Platform::Component,
                             public Platform::BeginDragHandler,
                             public Platform::DragHandler {
public:
    static inline TouchDelegate THonDrag;
    static inline TouchDelegate THonDragBegin;

    void OnBeginDrag(Platform::PointerEventData& data) override { THonDragBegin.Raise(data); }
    void OnDrag(Platform::PointerEventData& data) override { THonDrag.Raise(data); }
};

} // namespace QuillCustomeSlider

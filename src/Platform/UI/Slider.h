#pragma once
#include "Platform/Core/SceneEvent.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/Selectable.h"

namespace Platform {

class RectTransform;

/// A value between minValue and maxValue set by dragging along the slider. A press on the handle
/// drags it from where it was taken; a press elsewhere on the track jumps the value there first.
/// The slider lays out its fill (stretched from the start to the value) and its handle (at the
/// value) by their anchors; the track is the handle's parent rectangle (else the fill's parent,
/// else the slider's own).
class Slider final : public Selectable, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    /// The value snaps to whole numbers.
    bool wholeNumbers = false;
    float value = 0;
    /// Runs when the value changes, with the new value as its argument.
    SceneEvent onValueChanged;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    /// A value written straight into the field moves the handle and the fill too.
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    /// Clamps (and rounds, with wholeNumbers) the value; onValueChanged runs when it changed.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    /// The value as a share of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float share);

private:
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    float Settle(float raw) const;
    bool Set(float newValue);
    RectTransform* Track() const;
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();

    /// Where on the handle it was taken, in pixels from its centre.
    Vector2 grabOffset_{0, 0};
    float shownValue_ = 0;  // the value the fill and handle show
    bool dragTaken_ = false;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Slider::Direction, {"LeftToRight", Platform::Slider::Direction::LeftToRight},
                  {"RightToLeft", Platform::Slider::Direction::RightToLeft},
                  {"BottomToTop", Platform::Slider::Direction::BottomToTop},
                  {"TopToBottom", Platform::Slider::Direction::TopToBottom});

#include "Platform/UI/Slider.h"

#include <array>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/RectTransform.h"

namespace Platform {

SNIPER_COMPONENT(Slider);

void Slider::Bind(Binder& binder) {
    Selectable::Bind(binder);
    binder("fillRect", fillRect)("handleRect", handleRect)("direction", direction)("minValue", minValue)(
        "maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value)("onValueChanged", onValueChanged);
    binder.Operation("SetValue", this, &Slider::SetValue);
}

void Slider::OnEnable() {
    // A value from scene data may lie outside the range: bring it in quietly.
    value = Settle(value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    if (value != shownValue_) UpdateVisuals();
}

float Slider::Settle(float raw) const {
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float settled = Mathf::Clamp(raw, low, high);
    if (wholeNumbers) settled = std::round(settled);
    return settled;
}

bool Slider::Set(float newValue) {
    const float settled = Settle(newValue);
    const bool changed = settled != value;
    value = settled;
    UpdateVisuals();
    return changed;
}

void Slider::SetValue(float newValue) {
    if (!Set(newValue)) return;
    const std::array<Value, 1> argument{static_cast<double>(value)};
    onValueChanged.Invoke(argument);
}

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float share) { SetValue(Mathf::Lerp(minValue, maxValue, share)); }

RectTransform* Slider::Track() const {
    for (const Ref<RectTransform>& part : {handleRect, fillRect})
        if (RectTransform* rect = part.Get())
            if (GameObject* parent = rect->gameObject().ParentObject())
                if (auto* track = parent->GetComponent<RectTransform>()) return track;
    return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEventData& data) {
    dragTaken_ = false;
    if (!IsInteractable()) return;
    SetPressed(true);
    dragTaken_ = true;
    grabOffset_ = {0, 0};
    const RectTransform* handle = handleRect.Get();
    if (handle && handle->gameObject().activeInHierarchy() && handle->ContainsScreenPoint(data.position)) {
        grabOffset_ = data.position - handle->ScreenRect().Center();
        return;
    }
    FollowPointer(data);
}

void Slider::OnPointerUp(PointerEventData&) {
    SetPressed(false);
    dragTaken_ = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (dragTaken_ && IsInteractable()) FollowPointer(data);
}

void Slider::FollowPointer(const PointerEventData& data) {
    const RectTransform* track = Track();
    if (!track) return;
    const ScreenElement::Rect area = track->ScreenRect();
    const int axis = Axis();
    const float start = axis == 0 ? area.x : area.y;
    const float length = axis == 0 ? area.width : area.height;
    if (length <= 0) return;
    const float along = (data.position - grabOffset_)[axis];
    const float share = Mathf::Clamp01((along - start) / length);
    SetNormalizedValue(Reversed() ? 1 - share : share);
}

void Slider::UpdateVisuals() {
    shownValue_ = value;
    const int axis = Axis();
    const float share = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (Reversed()) fill->anchorMin[axis] = 1 - share;
        else fill->anchorMax[axis] = share;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        handle->anchorMin[axis] = handle->anchorMax[axis] = Reversed() ? 1 - share : share;
    }
}

} // namespace Platform

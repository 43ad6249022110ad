#include "Platform/Input/TouchPad.h"

#include "Platform/Input/TouchControls.h"

namespace Platform {

SNIPER_COMPONENT(TouchPad);

void TouchPad::Bind(Binder& binder) {
    binder("axesToUse", axesToUse)("controlStyle", controlStyle)("horizontalAxisName", horizontalAxisName)(
        "verticalAxisName", verticalAxisName)("xSensitivity", xSensitivity)("ySensitivity", ySensitivity)(
        "range", range);
}

bool TouchPad::Uses(int axis) const {
    if (axesToUse == AxisOption::Both) return true;
    return axis == 0 ? axesToUse == AxisOption::OnlyHorizontal : axesToUse == AxisOption::OnlyVertical;
}

void TouchPad::Feed(Vector2 amount) {
    TouchControls& controls = TouchControls::Current();
    const Vector2 scaled{amount.x * xSensitivity, amount.y * ySensitivity};
    const std::string* names[2] = {&horizontalAxisName, &verticalAxisName};
    for (int axis = 0; axis < 2; ++axis) {
        if (!Uses(axis)) continue;
        if (controlStyle == ControlStyle::Relative) controls.AddAxisMovement(*names[axis], scaled[axis]);
        else controls.SetAxis(*names[axis], scaled[axis]);
    }
}

void TouchPad::Center() {
    if (controlStyle == ControlStyle::Absolute) Feed({0, 0});
}

void TouchPad::OnPointerDown(PointerEventData& data) {
    if (pressed_) return;  // another finger has it
    pressed_ = true;
    pointerId_ = data.pointerId;
    origin_ = data.position;
}

void TouchPad::OnDrag(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointerId_) return;
    if (controlStyle == ControlStyle::Relative) {
        Feed(data.delta);
        return;
    }
    const float reach = range > 0 ? range : 1.0f;
    const Vector2 share = (data.position - origin_) / reach;
    Feed({Mathf::Clamp(share.x, -1, 1), Mathf::Clamp(share.y, -1, 1)});
}

void TouchPad::OnPointerUp(PointerEventData& data) {
    if (!pressed_ || data.pointerId != pointerId_) return;
    pressed_ = false;
    Center();
}

void TouchPad::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    Center();
}

} // namespace Platform

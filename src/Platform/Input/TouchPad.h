#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/Pointer.h"

namespace Platform {

/// A drag area of the touch-controls kit that feeds two virtual axes. Relative: each frame the
/// axes read the drag's movement since the last frame, in pixels times the sensitivity (a look
/// pad: "Mouse X", "Mouse Y"). Absolute: while pressed, the axes read how far the finger is from
/// where it went down, as a share of range clamped to -1..1, times the sensitivity (a stick:
/// "Joystick Move X", "Joystick Move Y"), and 0 once it is up. One finger at a time.
class TouchPad final : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
    enum class ControlStyle { Relative, Absolute };

    AxisOption axesToUse = AxisOption::Both;
    ControlStyle controlStyle = ControlStyle::Relative;
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    float xSensitivity = 1;
    float ySensitivity = 1;
    /// Absolute style: pixels from the press point that give a full deflection.
    float range = 100;

    void Bind(Binder& binder) override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    bool pressed() const { return pressed_; }

private:
    bool Uses(int axis) const;
    void Feed(Vector2 amount);
    void Center();

    bool pressed_ = false;
    int pointerId_ = 0;
    Vector2 origin_{0, 0};
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::TouchPad::AxisOption, {"Both", Platform::TouchPad::AxisOption::Both},
                  {"OnlyHorizontal", Platform::TouchPad::AxisOption::OnlyHorizontal},
                  {"OnlyVertical", Platform::TouchPad::AxisOption::OnlyVertical});
SNIPER_ENUM_NAMES(Platform::TouchPad::ControlStyle, {"Relative", Platform::TouchPad::ControlStyle::Relative},
                  {"Absolute", Platform::TouchPad::ControlStyle::Absolute});

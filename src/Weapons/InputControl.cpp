#include "Weapons/InputControl.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Input/TouchControls.h"

using Platform::TouchControls;
using Platform::Vector2;

SNIPER_COMPONENT(InputControl);

namespace {
bool Held(std::string_view name) { return TouchControls::GetButton(name); }
bool Pressed(std::string_view name) { return TouchControls::GetButtonDown(name); }
float Axis(std::string_view name) { return TouchControls::GetAxis(name); }
float Buttons(bool negative, bool positive) {
    // Neither or both held gives 0, so opposite buttons cancel instead of one winning.
    if (negative == positive) return 0;
    return positive ? 1.0f : -1.0f;
}
} // namespace

void InputControl::Bind(Platform::Binder& binder) {
    binder("playerController", playerController)("fireHold", fireHold)("firePress", firePress)(
        "reloadPress", reloadPress)("fireModePress", fireModePress)("jumpHold", jumpHold)("jumpPress", jumpPress)(
        "crouchHold", crouchHold)("proneHold", proneHold)("sprintHold", sprintHold)("zoomHold", zoomHold)(
        "zoomPress", zoomPress)("leanLeftHold", leanLeftHold)("leanRightHold", leanRightHold)("useHold", useHold)(
        "usePress", usePress)("usePressUp", usePressUp)("toggleCameraHold", toggleCameraHold)(
        "toggleCameraDown", toggleCameraDown)("grenadeHold", grenadeHold)("deadzonePress", deadzonePress)(
        "meleePress", meleePress)("flashlightPress", flashlightPress)("holsterPress", holsterPress)(
        "dropPress", dropPress)("bulletTimePress", bulletTimePress)("moveHold", moveHold)("movePress", movePress)(
        "throwHold", throwHold)("helpPress", helpPress)("menuPress", menuPress)("pausePress", pausePress)(
        "selectNextPress", selectNextPress)("selectPrevPress", selectPrevPress)("selectGrenPress", selectGrenPress)(
        "selectWeap1Press", selectWeap1Press)("selectWeap2Press", selectWeap2Press)(
        "selectWeap3Press", selectWeap3Press)("selectWeap4Press", selectWeap4Press)(
        "selectWeap5Press", selectWeap5Press)("selectWeap6Press", selectWeap6Press)(
        "selectWeap7Press", selectWeap7Press)("selectWeap8Press", selectWeap8Press)(
        "selectWeap9Press", selectWeap9Press)("selectWeap0Press", selectWeap0Press)("mouseWheel", mouseWheel)(
        "leftHold", leftHold)("rightHold", rightHold)("forwardHold", forwardHold)("backHold", backHold)(
        "moveXButton", moveXButton)("moveYButton", moveYButton)("deadzone", deadzone)("moveInput", moveInput)(
        "lookInput", lookInput)("moveX", moveX)("moveY", moveY)("lookX", lookX)("lookY", lookY)(
        "xboxDpadLeftHold", xboxDpadLeftHold)("xboxDpadRightHold", xboxDpadRightHold)(
        "xboxDpadUpHold", xboxDpadUpHold)("xboxDpadDownHold", xboxDpadDownHold)(
        "xboxDpadLeftPress", xboxDpadLeftPress)("xboxDpadRightPress", xboxDpadRightPress)(
        "xboxDpadUpPress", xboxDpadUpPress)("xboxDpadDownPress", xboxDpadDownPress)("xbdpLstate", xbdpLstate)(
        "xbdpRstate", xbdpRstate)("xbdpUstate", xbdpUstate)("xbdpDstate", xbdpDstate)("fireHoldUI", fireHoldUI)(
        "reloadHoldUI", reloadHoldUI)("zooming_now", zooming_now);
    binder.Operation("ButtonDown", this, &InputControl::ButtonDown)
        .Operation("ButtonUp", this, &InputControl::ButtonUp);
}

void InputControl::Start() {
    // A controller that is already set is kept. If the lookup finds none, Listening stays false
    // and Update polls nothing.
    if (!playerController) playerController = GetComponent<Platform::PlayerController>();
}

void InputControl::Update() {
    if (!Listening()) {
        fireHold = false;
        fireTapped_ = reloadTapped_ = false;
        return;
    }
    ReadMovement();
    ReadSticks();
    ReadFireAndZoom();
    ReadPad();
    ReadButtons();
}

bool InputControl::Listening() const {
    const Platform::PlayerController* controller = playerController.Get();
    // The null test comes first, so a missing controller counts as not listening and is never
    // dereferenced.
    return controller && !controller->restarting;
}

void InputControl::ReadMovement() {
    leftHold = Held("Left");
    rightHold = Held("Right");
    forwardHold = Held("Forward");
    backHold = Held("Back");
    moveXButton = Buttons(leftHold, rightHold);
    // The negative direction is the first argument: back alone gives -1, forward alone +1.
    moveYButton = Buttons(backHold, forwardHold);
}

void InputControl::ReadSticks() {
    // The dead zone works on the whole vector, not on each axis, so a small sideways part of a
    // long push survives.
    moveInput = ApplyDeadzone({Axis("Joystick Move X"), Axis("Joystick Move Y")}, deadzone);
    lookInput = ApplyDeadzone({Axis("Joystick Look X"), Axis("Joystick Look Y")}, deadzone);
    // Button and stick add up before the clamp: right held with the stick at 0.5 makes 1.5, cut to
    // 1, while left held with the stick at 0.4 leaves -0.6.
    moveX = Platform::Mathf::Clamp(moveXButton + moveInput.x, -1, 1);
    moveY = Platform::Mathf::Clamp(moveYButton + moveInput.y, -1, 1);
    // Only the stick part goes through AccelerateInput and its frame-time factor; the mouse axis
    // is added as it comes. The sum is not clamped.
    lookX = Axis("Mouse X") + AccelerateInput(lookInput.x);
    lookY = Axis("Mouse Y") + AccelerateInput(lookInput.y);
}

void InputControl::ReadFireAndZoom() {
    fireHold = Axis("Xbox R Trigger") > 0.1f || fireHoldUI || fireTapped_ || Pressed("Fire");
    fireTapped_ = false;
    zoomHold = zooming_now;
}

void InputControl::ReadPad() {
    ReadPadAxis(Axis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress, xboxDpadRightPress,
                xbdpLstate, xbdpRstate);
    // Down is the negative side of this axis, so the down fields come first, as left does above.
    ReadPadAxis(Axis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress, xbdpDstate,
                xbdpUstate);
}

void InputControl::ReadPadAxis(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                               bool& positivePress, bool& negativeLatch, bool& positiveLatch) {
    if (axis == 0) {
        // Exactly 0 is what re-arms the latches; until then no second press is reported for the
        // same direction.
        negativeHold = positiveHold = negativePress = positivePress = negativeLatch = positiveLatch = false;
        return;
    }
    bool& hold = axis > 0 ? positiveHold : negativeHold;
    bool& press = axis > 0 ? positivePress : negativePress;
    bool& latch = axis > 0 ? positiveLatch : negativeLatch;
    hold = true;
    // The latch still holds the previous frame's state here, so it must be read before it is set
    // below. For axis values 0, 1, 1, 0 the press is false, true, false, false, while the hold is
    // true in both middle frames.
    press = !latch;  // only in the first frame of the push
    latch = true;
}

void InputControl::ReadButtons() {
    mouseWheel = Axis("Mouse Scroll Wheel");
    reloadPress = Pressed("Reload") || reloadHoldUI || reloadTapped_;
    reloadTapped_ = false;
    fireModePress = Pressed("Fire Mode");
    jumpHold = Held("Jump");
    jumpPress = Pressed("Jump");
    crouchHold = Held("Crouch");
    proneHold = Held("Prone");
    sprintHold = Held("Sprint");
    leanLeftHold = Held("Lean Left");
    leanRightHold = Held("Lean Right");
    useHold = Held("Use");
    usePress = Pressed("Use");
    usePressUp = TouchControls::GetButtonUp("Use");
    toggleCameraHold = Held("Toggle Camera");
    toggleCameraDown = Pressed("Toggle Camera");
    grenadeHold = Held("Throw Grenade");
    meleePress = Pressed("Melee Attack");
    flashlightPress = Pressed("Toggle Flashlight");
    holsterPress = Pressed("Holster Weapon");
    dropPress = Pressed("Drop Weapon");
    bulletTimePress = Pressed("Bullet Time");
    deadzonePress = Pressed("Toggle Deadzone Aiming");
    helpPress = Pressed("Help");
    menuPress = Pressed("Main Menu");
    pausePress = Pressed("Pause");
    selectNextPress = Pressed("Select Next Weapon");
    selectPrevPress = Pressed("Select Previous Weapon");
    selectGrenPress = Pressed("Select Next Grenade");
    selectWeap1Press = Pressed("Select Weapon 1");
    selectWeap2Press = Pressed("Select Weapon 2");
    selectWeap3Press = Pressed("Select Weapon 3");
    selectWeap4Press = Pressed("Select Weapon 4");
    selectWeap5Press = Pressed("Select Weapon 5");
    selectWeap6Press = Pressed("Select Weapon 6");
    selectWeap7Press = Pressed("Select Weapon 7");
    selectWeap8Press = Pressed("Select Weapon 8");
    selectWeap9Press = Pressed("Select Weapon 9");
    selectWeap0Press = Pressed("Select Weapon 0");
}

void InputControl::ButtonDown(Platform::GameObject* obj) {
    if (!obj) return;
    if (obj->CompareTag("FireButton")) fireHoldUI = fireTapped_ = true;
    else if (obj->CompareTag("ReloadButton")) reloadHoldUI = reloadTapped_ = true;
    else if (obj->CompareTag("ZoomButton")) zooming_now = true;
}

void InputControl::ButtonUp(Platform::GameObject* obj) {
    if (!obj) return;
    if (obj->CompareTag("FireButton")) fireHoldUI = false;
    else if (obj->CompareTag("ReloadButton")) reloadHoldUI = false;
    else if (obj->CompareTag("ZoomButton")) zooming_now = false;
}

float InputControl::AccelerateInput(float input) {
    // The constants 0.125 and 8 cancel, leaving input x |input| x frame time x 60: a square curve
    // that keeps its sign. At 60 frames a second 0.5 becomes 0.25 and 1 stays 1, so small pushes
    // aim finely. The frame time makes the turn per second independent of the frame rate.
    return input * 0.125f * (std::abs(input) * 8.0f) * Platform::Time::smoothDeltaTime() * 60.0f;
}

Vector2 InputControl::ApplyDeadzone(Vector2 stick, float deadZone) {
    const float length = glm::length(stick);
    // A zero length would divide by zero below when deadZone is 0, and a deadZone of 1 would make
    // the divisor 1 - deadZone zero.
    if (length == 0 || length < deadZone || deadZone >= 1) return {0, 0};
    // Rescaling starts from 0 at the edge of the zone, so there is no jump. With deadZone 0.2, a
    // stick at (0.6, 0) gives 0.4 / 0.8, that is (0.5, 0). A vector longer than 1 comes out longer
    // than 1.
    return stick / length * ((length - deadZone) / (1 - deadZone));
}

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/FirstPerson/FirstPersonInput.h"

namespace Platform {
class GameObject;
class PlayerController;
} // namespace Platform

/// Gathers the player's inputs into one set of flags and values each frame: the touch-controls kit's
/// named buttons and axes, and the gameplay screen's own fire, reload and zoom buttons (by tag).
/// A hold flag is true while its input is held; a press flag only in the frame the input went down.
/// The weapon, the zoom companion and the first-person kit read them.
class InputControl final : public Platform::Component, public Platform::FirstPersonInput {
public:
    /// The kit's player controller on the same object, found when the component starts.
    Platform::Ref<Platform::PlayerController> playerController;

    bool fireHold = false;
    bool firePress = false;  // not set here
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool zoomPress = false;  // not set here
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool moveHold = false;   // not set here
    bool movePress = false;  // not set here
    bool throwHold = false;  // not set here
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0;
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;
    /// -1, 0 or +1 from the movement buttons.
    float moveXButton = 0;
    float moveYButton = 0;
    /// Stick dead zone: shorter stick vectors read as zero.
    float deadzone = 0.01f;
    /// Stick values after the dead zone.
    Platform::Vector2 moveInput{0, 0};
    Platform::Vector2 lookInput{0, 0};
    /// Movement (buttons and stick, each in [-1, 1]) and look (mouse plus accelerated stick).
    float moveX = 0;
    float moveY = 0;
    float lookX = 0;
    float lookY = 0;
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    /// Pad press latches: set with the press, cleared when the axis returns to 0.
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
    /// The screen's fire and reload buttons are held.
    bool fireHoldUI = false;
    bool reloadHoldUI = false;
    /// Zoom is on: the screen's zoom button is held, or the zoom slider is above 0.
    bool zooming_now = false;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void Update() override;

    /// A screen button went down / up: "FireButton", "ReloadButton" and "ZoomButton" by tag.
    void ButtonDown(Platform::GameObject* obj);
    void ButtonUp(Platform::GameObject* obj);
    /// A stick value eased for looking: input x 0.125 x (|input| x 8) x smoothed frame time x 60.
    static float AccelerateInput(float input);
    /// A stick vector shorter than deadZone becomes zero; a longer one keeps its direction and its
    /// length is rescaled from [deadZone, 1] to [0, 1].
    static Platform::Vector2 ApplyDeadzone(Platform::Vector2 stick, float deadZone);

    // ---- what the first-person kit reads ----
    Platform::Vector2 MoveInput() const override { return {moveX, moveY}; }
    bool ZoomHeld() const override { return zoomHold; }
    bool SprintHeld() const override { return sprintHold; }
    bool CrouchHeld() const override { return crouchHold; }
    bool ProneHeld() const override { return proneHold; }
    bool JumpPressed() const override { return jumpPress; }
    bool LeanLeftHeld() const override { return leanLeftHold; }
    bool LeanRightHeld() const override { return leanRightHold; }

private:
    bool Listening() const;
    void ReadMovement();
    void ReadSticks();
    void ReadFireAndZoom();
    void ReadPad();
    void ReadButtons();
    /// One direction pair of the pad from its axis.
    static void ReadPadAxis(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                            bool& positivePress, bool& negativeLatch, bool& positiveLatch);
    /// The screen's fire and reload buttons went down since the last read: a tap that goes down
    /// and up between two frames still counts once.
    bool fireTapped_ = false;
    bool reloadTapped_ = false;
};

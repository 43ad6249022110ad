#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {
class Animation;
class IronSights;
class PlayerController;
class PlayerWalker;
} // namespace Platform
class InputControl;
class SmoothMouseLook;

/// The player rig's main camera: each frame it follows the player's head with smoothing, rolls
/// with strafing, leaning and (in bullet time) the gun's sway, adds the kit's head bob and its own
/// clips' extra turns, and feeds a landing dip to the weapon. It also carries the kit's orbiting
/// third-person camera with its line-of-sight pull-in, which the kit switches on and off.
class CameraControl final : public Platform::Component {
public:
    /// Not read.
    Platform::Ref<Platform::GameObject> gun;
    /// The player rig (the object the walker moves).
    Platform::Ref<Platform::GameObject> playerObj;
    /// The weapon holder; taken from the player controller at start.
    Platform::Ref<Platform::GameObject> weaponObj;
    /// The look component on the camera's parent.
    Platform::Ref<SmoothMouseLook> MouseLookComponent;
    /// Extra yaw, pitch and roll driven by the camera's own clips; zeroed while none plays.
    float CameraYawAmt = 0;
    float CameraPitchAmt = 0;
    float CameraRollAmt = 0;
    /// Head-bob angles (written by the kit).
    Platform::Vector3 bobAngles{0, 0, 0};
    /// Sideways and upward offset of the first-person camera from the smoothed head point.
    float dampOriginX = 0;
    float dampOriginY = 0;
    /// Not read here.
    bool allowThirdPerson = true;
    /// Smoothing time while the rig sits in its normal parent.
    float camSmoothSpeed = 0.075f;
    /// Current smoothing time.
    float lerpSpeedAmt = 0;
    /// Game time of the last teleport-like move: smoothing and the dip pause for 0.75 s after it.
    float movingTime = 0;
    /// Head point to follow; the smoothed camera point; the smoothed head point.
    Platform::Vector3 targetPos{1, 1, 1};
    Platform::Vector3 camPos{0, 0, 0};
    Platform::Vector3 tempLerpPos{1, 1, 1};
    /// Not read.
    float horizontalRotateSpeed = 5;
    float verticalRotateSpeed = 5;
    /// Third person: sideways and upward offset; distance limits; pitch limits.
    Platform::Vector2 offset{0, 0};
    float minZoom = 1.45f;
    float maxZoom = 10;
    float verticalMin = -25;
    float verticalMax = 85;
    /// Third person requested (set by the kit).
    bool thirdPersonActive = false;
    /// The camera is orbiting (set by the kit); the weapon does not fire meanwhile.
    bool rotating = false;
    /// Third-person desired distance.
    float zoomDistance = 0;
    /// Radius of the line-of-sight sphere, and what is added to a blocked distance.
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    /// Third-person distance correction.
    float currentDistance = 0;
    /// Head height reached when leaving third person; distance below which the switch completes.
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    /// The view is under water (kit).
    bool viewUnderwater = false;
    /// Layers that block the third-person camera.
    int clipMask = -1;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void Update() override;

    /// The remainder of angle / 360 (keeping its sign), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// Sweeps the line-of-sight sphere from target along direction over zoomDistance against
    /// clipMask: with a hit, hit distance - zoomDistance + rayTestPadding (a pull-in); else 0.
    float AdjustLineOfSight(const Platform::Vector3& target, const Platform::Vector3& direction);
    /// Routine: after 3 s of game time the camera stops following the player.
    Platform::Routine DeactivateComponent();

    /// Roll per unit of the gun's side offset: by sprinting, under water, and in bullet time
    /// (time scale below 1).
    static float LookRollFactor(const Platform::IronSights& aiming, bool sprinting, bool underwater, float timeScale);

    // ---- read by tests and the kit ----
    bool stopCamMovement() const { return stopCamMovement_; }
    void StopCamMovement(bool stop) { stopCamMovement_ = stop; }
    bool thirdPersonPlaced() const { return tpState_; }
    float landValue() const { return landValue_; }
    float gunDown() const { return gunDown_; }
    float returnSpeedAmt() const { return returnSpeedAmt_; }
    float lookRollAmt() const { return lookRollAmt_; }
    float smoothedDistance() const { return smoothedDistance_; }

private:
    bool InNormalParent() const;
    void ZeroClipAmountsUnlessPlaying();
    void FollowHead(float dt);
    void PlaceFirstPerson(float dt);
    void LeaveThirdPerson();
    void Roll(float dt);
    void EnterThirdPerson();
    void PlaceThirdPerson();
    void LeavingThirdPerson(float step);
    void HoldLineOfSight(float step);
    void LandingDip(float dt);

    Platform::Ref<Platform::Transform> myTransform_;
    Platform::Ref<Platform::Transform> playerObjTransform_;
    Platform::Ref<Platform::Transform> mainCameraTransform_;
    Platform::Ref<Platform::PlayerWalker> walker_;
    Platform::Ref<Platform::IronSights> aiming_;
    Platform::Ref<Platform::PlayerController> playerController_;
    Platform::Ref<InputControl> InputComponent_;
    Platform::Ref<Platform::Animation> AnimationComponent_;

    Platform::Quaternion tempCamAngles_{1, 0, 0, 0};
    float returnSpeedAmt_ = 4;
    bool landState_ = false;
    float landStartTime_ = 0;
    float landElapsedTime_ = 0;
    float landTime_ = 0.35f;
    float landAmt_ = 20;
    float landValue_ = 0;
    float gunDown_ = 0;
    Platform::Vector3 dampVel_{0, 0, 0};
    Platform::Vector3 targetPos2_{0, 0, 0};
    float rollAmt_ = 0;
    float lookRollAmt_ = 0;
    Platform::Vector2 offsetAmt_{0, 0};
    float vertical_ = 0;
    float horizontal_ = 0;
    bool angleState_ = false;
    bool tpState_ = false;
    bool idleRotating_ = false;
    bool rotated_ = false;
    float smoothedDistance_ = 0;
    float targetDistance_ = 0;
    Platform::Vector3 direction_{0, 0, -1};
    Platform::Quaternion camRotation_{1, 0, 0, 0};
    bool tpSwitching_ = false;
    float distanceVelocity_ = 0;
    bool stopCamMovement_ = false;
};

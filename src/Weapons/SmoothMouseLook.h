#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"

class InputControl;

/// Turns the view: holds a yaw (rotationX) and a pitch (rotationY, positive looks down) in degrees,
/// keeps them inside the level's camera limits, and eases the look object's rotation towards them at
/// the same real-time pace whatever the time scale. The drag-look changes yaw and pitch.
class SmoothMouseLook final : public Platform::Component {
public:
    Platform::Ref<InputControl> InputComponent;
    Platform::Ref<Platform::GameObject> playerObj;
    float sensitivity = 1;
    /// Set to sensitivity when the component starts.
    float sensitivityAmt = 4;
    /// Yaw and pitch limits, degrees; the current level's camera limits replace them at start.
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -85;
    float maximumY = 85;
    float rotationX = 0;
    float rotationY = 0;
    Platform::Quaternion xQuaternion{1, 0, 0, 0};
    Platform::Quaternion yQuaternion{1, 0, 0, 0};
    /// The clamped pitch (the weapon reads it).
    float inputY = 0;
    float horizontalDelta = 0;
    /// Share of the way to the target covered per 1/60 s of real time.
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0;
    /// The rotation yaw and pitch are measured from: the camera's yaw and pitch at start, no roll.
    Platform::Quaternion originalRotation{1, 0, 0, 0};
    Platform::Ref<Platform::Transform> myTransform;
    /// Written by the weapon's recoil.
    float recoilX = 0;
    float recoilY = 0;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;
    /// A drag is moving.
    bool isTouchMoved = false;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    /// The remainder of angle / 360 (keeping its sign), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void touchBegin(Platform::Vector2 touch);
    void touchmove(Platform::Vector2 touch);
    void touchend(Platform::Vector2 touch);

    /// Turns the view at once so that the camera looks at worldPoint (within the limits).
    void AimAt(const Platform::Vector3& worldPoint);
    /// The rotation the look eases towards for the current yaw and pitch.
    Platform::Quaternion TargetRotation() const;

private:
    void TakeLevelLimits();
    void ClampRotation();

    Platform::ScopedConnection begin_, move_, end_;
};

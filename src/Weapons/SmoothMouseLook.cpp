#include "Weapons/SmoothMouseLook.h"

#include <cmath>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Weapons/CameraControl.h"
#include "Weapons/InputControl.h"
#include "Weapons/TouchScriptNavy.h"

using Platform::Quaternion;
using Platform::Quaternions::AngleAxis;
using Platform::Vector3;

SNIPER_COMPONENT(SmoothMouseLook);

void SmoothMouseLook::Bind(Platform::Binder& binder) {
    binder("InputComponent", InputComponent)("playerObj", playerObj)("sensitivity", sensitivity)(
        "sensitivityAmt", sensitivityAmt)("minimumX", minimumX)("maximumX", maximumX)("minimumY", minimumY)(
        "maximumY", maximumY)("rotationX", rotationX)("rotationY", rotationY)("xQuaternion", xQuaternion)(
        "yQuaternion", yQuaternion)("inputY", inputY)("horizontalDelta", horizontalDelta)("smoothSpeed", smoothSpeed)(
        "playerMovedTime", playerMovedTime)("originalRotation", originalRotation)("myTransform", myTransform)(
        "recoilX", recoilX)("recoilY", recoilY)("dzAiming", dzAiming)("invertVerticalLook", invertVerticalLook)(
        "thirdPerson", thirdPerson)("tpIdleCamRotate", tpIdleCamRotate)("isTouchMoved", isTouchMoved);
}

void SmoothMouseLook::OnEnable() {
    begin_ = Platform::ScopedConnection(TouchScriptNavy::onTouchBeginEvent,
                                        TouchScriptNavy::onTouchBeginEvent.Add(this, &SmoothMouseLook::touchBegin));
    move_ = Platform::ScopedConnection(TouchScriptNavy::onTouchMovEvent,
                                       TouchScriptNavy::onTouchMovEvent.Add(this, &SmoothMouseLook::touchmove));
    end_ = Platform::ScopedConnection(TouchScriptNavy::onTouchEndEvent,
                                      TouchScriptNavy::onTouchEndEvent.Add(this, &SmoothMouseLook::touchend));
    // The hook captures this object, so OnDisable has to clear it.
    Platform::DriverHooks::Current().SetAim(*this, [this](const Vector3& point) { AimAt(point); });
}

void SmoothMouseLook::OnDisable() {
    begin_.Reset();
    move_.Reset();
    end_.Reset();
    Platform::DriverHooks::Current().ClearAim(*this);
}

void SmoothMouseLook::Start() {
    Platform::Camera* camera = Platform::Camera::main();
    // The player named by the main camera's CameraControl replaces a bound playerObj, and the
    // input component is then taken from that player.
    if (camera)
        if (const auto* control = camera->GetComponent<CameraControl>(); control && control->playerObj)
            playerObj = control->playerObj;
    if (Platform::GameObject* player = playerObj.Get()) InputComponent = player->GetComponent<InputControl>();
    if (auto* body = GetComponent<Platform::Rigidbody>())
        body->SetConstraints(body->constraints() | Platform::RigidbodyConstraints::FreezeRotation);
    myTransform = &transform();
    const Vector3 start = camera ? camera->transform().eulerAngles() : transform().eulerAngles();
    // Roll is dropped: a camera at (10, 90, 5) gives a base of (10, 90, 0), and the view stays
    // level.
    originalRotation = Platform::Quaternions::FromEuler({start.x, start.y, 0});
    sensitivityAmt = sensitivity;
    TakeLevelLimits();
}

void SmoothMouseLook::TakeLevelLimits() {
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    const LevelScript* level = hub ? hub->CurrentLevelScript() : nullptr;
    if (!level) return;  // outside a level the look keeps its own limits
    maximumX = level->maxCamRot.x;
    maximumY = level->maxCamRot.y;
    minimumX = level->minCamRot.x;
    minimumY = level->minCamRot.y;
}

void SmoothMouseLook::Update() {
    const float scale = Platform::Time::timeScale();
    const float step = Platform::Time::smoothDeltaTime();
    if (scale <= 0 || step <= 0) return;
    ClampRotation();
    // Divided by the time scale: in slow motion the view still settles at real-time pace.
    const float share = smoothSpeed * step * 60.0f / scale;
    transform().SetRotation(Platform::Quaternions::Slerp(transform().rotation(), TargetRotation(), share));
}

void SmoothMouseLook::ClampRotation() {
    // The clamped angles are written back, so a drag past a limit is not stored up. With maximumX
    // 40, a yaw of 55 becomes 40 and a drag the other way takes effect at once.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    inputY = rotationY;
}

Quaternion SmoothMouseLook::TargetRotation() const {
    // Yaw comes before pitch in the product, so the pitch turns about the right axis already
    // turned by the yaw. The two minus signs cancel: turning by -rotationY about -right is turning
    // by rotationY about right.
    return originalRotation * AngleAxis(rotationX, Platform::Vectors::up) *
           AngleAxis(-rotationY, -Platform::Vectors::right);
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // Whole turns are removed before the limits apply: 370 becomes 10 and -370 becomes -10.
    return Platform::Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::touchBegin(Platform::Vector2) {}
void SmoothMouseLook::touchmove(Platform::Vector2) { isTouchMoved = true; }
void SmoothMouseLook::touchend(Platform::Vector2) { isTouchMoved = false; }

void SmoothMouseLook::AimAt(const Vector3& worldPoint) {
    const Platform::Camera* camera = Platform::Camera::main();
    const Vector3 eye = camera ? camera->transform().position() : transform().position();
    const Vector3 offset = worldPoint - eye;
    // A point at the eye has no direction, and normalizing it would divide by almost zero.
    if (glm::length(offset) < 1e-6f) return;
    Vector3 direction = Platform::Normalized(offset);
    // The screen centre is the camera's forward, which the breathing sway and the recoil turn a
    // little off the look's own: turn the look by that much less.
    if (camera && camera->transform().IsChildOf(transform())) {
        const Platform::Quaternion look = transform().rotation();
        const Platform::Quaternion drift = glm::inverse(look) * camera->transform().rotation();
        direction = look * (glm::inverse(drift) * (glm::inverse(look) * direction));
    }
    // The direction as seen from the rotation yaw and pitch are measured from.
    const Vector3 local = glm::inverse(originalRotation) * direction;
    // Straight ahead, (0, 0, 1), gives yaw 0, and (1, 0, 0) gives 90. A local y of -0.5 gives a
    // pitch of 30, looking down. The clamp keeps a rounding error beyond 1 from making asin return
    // NaN.
    rotationX = std::atan2(local.x, local.z) * Platform::Mathf::Rad2Deg;
    rotationY = std::asin(Platform::Mathf::Clamp(-local.y, -1, 1)) * Platform::Mathf::Rad2Deg;
    ClampRotation();
    // Set directly, without the easing of Update, so the view is on target when this call returns.
    transform().SetRotation(TargetRotation());
}

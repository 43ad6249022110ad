#include "Weapons/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/PlayerWalker.h"
#include "Platform/FirstPerson/WeaponList.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"

using Platform::Mathf::MoveTowards;
using Platform::Quaternion;
using Platform::Quaternions::FromEuler;
using Platform::Quaternions::Slerp;
using Platform::Time;
using Platform::Vector3;

SNIPER_COMPONENT(CameraControl);

namespace {
/// Game seconds after a teleport-like move during which smoothing and the dip pause.
constexpr float movePause = 0.75f;

// Damps the axes separately. velocity carries each axis's speed between calls, so the caller must
// keep it from frame to frame.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float step) {
    return {Platform::Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, step),
            Platform::Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, step),
            Platform::Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, step)};
}
} // namespace

void CameraControl::Bind(Platform::Binder& binder) {
    binder("gun", gun)("playerObj", playerObj)("weaponObj", weaponObj)("MouseLookComponent", MouseLookComponent)(
        "CameraYawAmt", CameraYawAmt)("CameraPitchAmt", CameraPitchAmt)("CameraRollAmt", CameraRollAmt)(
        "bobAngles", bobAngles)("dampOriginX", dampOriginX)("dampOriginY", dampOriginY)(
        "allowThirdPerson", allowThirdPerson)("camSmoothSpeed", camSmoothSpeed)("lerpSpeedAmt", lerpSpeedAmt)(
        "movingTime", movingTime)("targetPos", targetPos)("camPos", camPos)("tempLerpPos", tempLerpPos)(
        "horizontalRotateSpeed", horizontalRotateSpeed)("verticalRotateSpeed", verticalRotateSpeed)("offset", offset)(
        "minZoom", minZoom)("maxZoom", maxZoom)("verticalMin", verticalMin)("verticalMax", verticalMax)(
        "thirdPersonActive", thirdPersonActive)("rotating", rotating)("zoomDistance", zoomDistance)(
        "sphereSizeTpCol", sphereSizeTpCol)("rayTestPadding", rayTestPadding)("currentDistance", currentDistance)(
        "fpZoomHeadHeight", fpZoomHeadHeight)("tpModeSwitchZoomDist", tpModeSwitchZoomDist)(
        "viewUnderwater", viewUnderwater)("clipMask", clipMask);
}

void CameraControl::Start() {
    if (Platform::Camera* main = Platform::Camera::main())
        if (const auto* control = main->GetComponent<CameraControl>(); control && control->playerObj)
            playerObj = control->playerObj;
    myTransform_ = &transform();
    if (Platform::GameObject* player = playerObj.Get()) {
        playerObjTransform_ = &player->transform();
        walker_ = player->GetComponentInChildren<Platform::PlayerWalker>(true);
        playerController_ = player->GetComponentInChildren<Platform::PlayerController>(true);
        InputComponent_ = player->GetComponentInChildren<InputControl>(true);
    }
    if (Platform::Camera* main = Platform::Camera::main()) mainCameraTransform_ = &main->transform();
    if (Platform::PlayerController* controller = playerController_.Get()) {
        if (!weaponObj) weaponObj = controller->weaponObj;
        aiming_ = controller->ironSights;
    }
    if (!aiming_) aiming_ = GetComponentInChildren<Platform::IronSights>(true);
    if (Platform::Transform* parent = transform().parent(); parent && !MouseLookComponent)
        MouseLookComponent = parent->gameObject().GetComponent<SmoothMouseLook>();
    AnimationComponent_ = GetComponent<Platform::Animation>();
    currentDistance = 0;
    offsetAmt_ = offset;
    zoomDistance = 0;
}

void CameraControl::Update() {
    if (!playerObjTransform_) return;  // no rig to follow
    const float dt = Time::deltaTime();
    ZeroClipAmountsUnlessPlaying();
    FollowHead(dt);
    if (thirdPersonActive) {
        camPos = tempLerpPos;
        if (!tpState_) EnterThirdPerson();
        PlaceThirdPerson();
    } else {
        PlaceFirstPerson(dt);
    }
    LandingDip(dt);
}

// With no clip playing, leftover amounts would go on turning the view in Roll, which adds them
// each time it runs.
void CameraControl::ZeroClipAmountsUnlessPlaying() {
    Platform::Animation* clips = AnimationComponent_.Get();
    if (clips && clips->isPlaying()) return;
    CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0;
}

// Tells whether the rig hangs where it normally does: no parent when detached, otherwise the
// walker's main object. Callers must have checked playerObjTransform_.
bool CameraControl::InNormalParent() const {
    const Platform::Transform* parent = playerObjTransform_->parent();
    const bool detached = playerController_ && playerController_->rigDetached;
    if (detached) return parent == nullptr;
    const Platform::GameObject* mainObject = walker_ ? walker_->mainObject.Get() : nullptr;
    return mainObject && parent == &mainObject->transform();
}

void CameraControl::FollowHead(float dt) {
    const Platform::Transform& rig = *playerObjTransform_;
    targetPos = rig.position();
    if (!thirdPersonActive && walker_) targetPos += rig.right() * walker_->leanOffset;

    // lerpSpeedAmt is a smoothing time, so a larger value follows more loosely. It is 0 right
    // after movingTime to make the camera keep up at once, then moves by at most 1 per second
    // towards its goal; under an unusual parent that goal is 0.01, a tight follow.
    if (Time::time() - movingTime < movePause) lerpSpeedAmt = 0;
    else lerpSpeedAmt = MoveTowards(lerpSpeedAmt, InNormalParent() ? camSmoothSpeed : 0.01f, dt);
    tempLerpPos = SmoothDamp(tempLerpPos, targetPos, dampVel_, lerpSpeedAmt, Time::smoothDeltaTime());
}

void CameraControl::PlaceFirstPerson(float dt) {
    const Platform::Transform& rig = *playerObjTransform_;
    camPos = tempLerpPos + rig.right() * dampOriginX + Vector3{0, dampOriginY, 0};
    // Needs to come before Roll, which starts from the rotation set there.
    if (tpState_) LeaveThirdPerson();
    if (!stopCamMovement_) {
        if (Platform::Transform* parent = transform().parent()) parent->SetPosition(camPos);
        transform().SetPosition(camPos);
    }
    if (SmoothMouseLook* look = MouseLookComponent.Get()) look->thirdPerson = false;
    Roll(dt);
}

// Hands the orbit angles back so the first-person view looks the same way. The look component is
// off while the parent and camera are levelled, and its leftover turn and recoil are cleared so
// they don't add to the angles.
void CameraControl::LeaveThirdPerson() {
    SmoothMouseLook* look = MouseLookComponent.Get();
    if (look) {
        look->playerMovedTime = static_cast<float>(Time::time());
        look->SetEnabled(false);
    }
    const Quaternion level = FromEuler({-vertical_, horizontal_, 0});
    if (Platform::Transform* parent = transform().parent()) parent->SetRotation(level);
    transform().SetRotation(level);
    if (look) {
        look->SetEnabled(true);
        look->rotationX = horizontal_;
        look->rotationY = vertical_;
        look->horizontalDelta = look->recoilX = look->recoilY = 0;
        look->xQuaternion = look->yQuaternion = look->originalRotation = Platform::Quaternions::identity;
    }
    tpState_ = false;
}

// Picks the factor by priority: sprinting, then underwater, then slowed time. With
// bulletTimeLookRoll 1 and a time scale of 0.5, sprinting gives -500 and plain slowed time -250;
// sprinting at full speed gives 0, so that term vanishes.
float CameraControl::LookRollFactor(const Platform::IronSights& aiming, bool sprinting, bool underwater,
                                    float timeScale) {
    if (sprinting) return (1 - timeScale) * -1000.0f * aiming.bulletTimeLookRoll;
    if (underwater) return aiming.swimLookRoll * -100.0f;
    if (timeScale < 1) return (1 - timeScale) * -500.0f * aiming.bulletTimeLookRoll;  // bullet time
    return aiming.lookRoll * -100.0f;
}

void CameraControl::Roll(float dt) {
    const Platform::IronSights* aiming = aiming_.Get();
    const Platform::PlayerWalker* walker = walker_.Get();
    if (Time::timeSinceLevelLoad() < 1) returnSpeedAmt_ = 32;  // level the view quickly after loading
    else if (aiming) returnSpeedAmt_ = viewUnderwater ? aiming->swimRollReturnSpeed : aiming->rollReturnSpeed;

    const bool sprinting = walker && walker->sprinting;
    if (aiming) {
        rollAmt_ = sprinting ? aiming->sprintStrafeRoll : aiming->walkStrafeRoll;
        lookRollAmt_ = LookRollFactor(*aiming, sprinting, viewUnderwater, Time::timeScale());
    }

    Platform::Transform& self = transform();
    // First relaxes the tilt towards level, then adds this frame's share on top. At a speed of 32
    // and a 0.02 s frame it covers 0.64 of the way.
    self.SetLocalRotation(Slerp(self.localRotation(), Platform::Quaternions::identity, dt * returnSpeedAmt_));
    const Vector3 angles = self.localEulerAngles();
    const float bob = aiming ? aiming->bobHeight : 0.0f;
    const Vector3 amounts = aiming ? glm::max(Vector3{1, 1, 1}, aiming->bobAmounts) : Vector3{1, 1, 1};
    const float r = returnSpeedAmt_;
    const float lean = walker ? walker->leanAmount : 0.0f;
    const float sideways = walker ? walker->inputX : 0.0f;
    const float side = aiming ? aiming->sideOffset : 0.0f;

    // Lean and strafe are scaled by the same dt * r that the relaxing step removes, so they settle
    // rather than grow: a leanAmount of 1 comes to rest near -3 degrees, at any positive return
    // speed. The clip amounts use dt * 75, which is 1 at 75 frames a second.
    const float pitch = angles.x - bobAngles.x * bob * amounts.x + CameraPitchAmt * dt * 75;
    const float yaw = angles.y + bobAngles.y * bob * amounts.y + CameraYawAmt * dt * 75;
    const float roll = angles.z - bobAngles.z * bob * amounts.z + CameraRollAmt * dt * 75 - 3 * lean * dt * r -
                       sideways * rollAmt_ * dt * r - side * lookRollAmt_ * dt * r;
    tempCamAngles_ = FromEuler({pitch, yaw, roll});
    self.SetLocalRotation(tempCamAngles_);
}

// Runs once on entry. The orbit starts from the parent's heading, and close in, so that the
// distance then eases out to half of maxZoom instead of jumping.
void CameraControl::EnterThirdPerson() {
    Platform::Transform* parent = transform().parent();
    if (SmoothMouseLook* look = MouseLookComponent.Get(); look && parent) look->rotationX = parent->eulerAngles().y;
    if (parent) camRotation_ = parent->rotation();
    currentDistance = 0;
    const bool sprinting = walker_ && walker_->sprinting;
    smoothedDistance_ = tpModeSwitchZoomDist - (sprinting ? 1.0f : 0.2f);
    zoomDistance = maxZoom * 0.5f;
    tpState_ = true;
}

void CameraControl::PlaceThirdPerson() {
    const float step = Time::smoothDeltaTime();
    const float scale = Time::timeScale();
    const Platform::Transform& rig = *playerObjTransform_;
    if (Platform::GameObject* holder = weaponObj.Get()) holder->transform().SetRotation(transform().rotation());
    if (const SmoothMouseLook* look = MouseLookComponent.Get()) {
        horizontal_ = look->rotationX;
        vertical_ = ClampAngle(look->rotationY + look->recoilY, verticalMin, verticalMax);
    }
    horizontal_ = ClampAngle(horizontal_, -360, 360);

    smoothedDistance_ = Platform::Mathf::Lerp(smoothedDistance_, zoomDistance, step * 9);
    targetPos2_ = camPos + rig.up() * offsetAmt_.y * 1.25f;
    // Dividing by the time scale keeps the turn at real-time pace in slow motion: at 60 real
    // frames a second the fraction is 0.35 at any scale. At scale 0 the division is skipped.
    if (scale > 0)
        camRotation_ = Slerp(camRotation_, FromEuler({-vertical_, horizontal_, 0}), step * 0.35f * 60 / scale);
    // The sideways offset is divided by the distance because direction_ is multiplied by it below:
    // an offset of 0.5 at distance 2 gives 0.25, then 0.5 again. At 0 the last direction is kept.
    if (smoothedDistance_ != 0)
        direction_ = camRotation_ * (Platform::Vectors::back - Platform::Vectors::right * (offsetAmt_.x / smoothedDistance_));

    if (tpSwitching_) LeavingThirdPerson(step);
    else HoldLineOfSight(step);

    Platform::Transform* parent = transform().parent();
    const Platform::PlayerWalker* walker = walker_.Get();
    const bool moving = walker && walker->moving;
    const InputControl* input = InputComponent_.Get();
    // While the player acts, the parent turns with the view and carries the camera; otherwise the
    // camera orbits alone and the parent keeps its heading. placed is whichever of the two gets
    // the position below.
    const bool acting = moving || (input && (input->fireHold || input->grenadeHold)) ||
                        (playerController_ && playerController_->weaponList &&
                         playerController_->weaponList->offhandThrowActive) ||
                        (playerController_ && playerController_->zoomed);
    Platform::Transform* placed = &transform();
    if (!rotating && acting && parent) {
        if (!angleState_) {
            // The camera rejoins its parent, which turns with the view from now on.
            transform().SetLocalPosition({0, 0, 0});
            transform().SetLocalRotation(Platform::Quaternions::identity);
            rotated_ = false;
            angleState_ = true;
        }
        parent->SetRotation(camRotation_);
        placed = parent;
    } else {
        if (angleState_ && parent) {
            // The parent takes the view's rotation before the camera goes off on its own; the
            // camera's rotation is set after it, as turning the parent turns the camera too.
            parent->SetRotation(transform().rotation());
            angleState_ = false;
        }
        if (moving) rotated_ = true;
        idleRotating_ = !moving;
        transform().SetRotation(camRotation_);
    }
    // currentDistance is a correction, negative when something blocks the view, so the sum is the
    // real length of the orbit.
    placed->SetPosition(camPos + direction_ * (currentDistance + smoothedDistance_) + rig.up() * offsetAmt_.y);
    if (!moving)
        if (Platform::IronSights* aiming = aiming_.Get()) aiming->sideOffset = aiming->raiseOffset = 0;
}

// Shrinks the orbit to the head and then clears thirdPersonActive; the next Update sees tpState_
// still set and calls LeaveThirdPerson.
void CameraControl::LeavingThirdPerson(float step) {
    offsetAmt_.x = Platform::Mathf::Lerp(offsetAmt_.x, 0, step * 6);
    offsetAmt_.y = Platform::Mathf::Lerp(offsetAmt_.y, fpZoomHeadHeight, step * 6);
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = Platform::Mathf::SmoothDamp(currentDistance, 0, distanceVelocity_, 0.075f, step);
    // Easing slows as it nears its goal, so a margin of 0.2 ends it: with tpModeSwitchZoomDist 1,
    // below 1.2 is close enough.
    if (smoothedDistance_ >= tpModeSwitchZoomDist + 0.2f) return;
    smoothedDistance_ = targetDistance_ = currentDistance = zoomDistance = 0;
    const float capsuleHeight = walker_ && walker_->capsule ? walker_->capsule->height() : 0.0f;
    targetPos2_ = camPos + playerObjTransform_->up() * offsetAmt_.y * capsuleHeight * 0.5f;
    thirdPersonActive = false;
    tpSwitching_ = false;
}

void CameraControl::HoldLineOfSight(float step) {
    targetDistance_ = AdjustLineOfSight(targetPos2_, direction_);
    const float damped = Platform::Mathf::SmoothDamp(currentDistance, targetDistance_, distanceVelocity_, 0.15f, step);
    // Damping softens the return, but the cap lets the camera lag at most 0.5 behind an obstacle:
    // a target of -2.8 puts it at -2.3 or less at once.
    currentDistance = std::min(targetDistance_ + 0.5f, damped);
    offsetAmt_.x = Platform::Mathf::Lerp(offsetAmt_.x, offset.x, step * 6);
    offsetAmt_.y = Platform::Mathf::Lerp(offsetAmt_.y, offset.y, step * 6);
    const float wheel = Platform::TouchControls::GetAxis("Mouse Scroll Wheel");
    zoomDistance = Platform::Mathf::Clamp(zoomDistance - 5 * wheel, minZoom, maxZoom);
}

// Returns how much to shorten the orbit: 0 for a clear view, no zoom or no direction. With zoom 5,
// a hit at 2 and padding 0.2 it returns -2.8.
float CameraControl::AdjustLineOfSight(const Vector3& target, const Vector3& direction) {
    Platform::RaycastHit hit;
    if (zoomDistance <= 0 || glm::length(direction) < 1e-6f) return 0;
    if (!Platform::Physics::SphereCast(target, sphereSizeTpCol, Platform::Normalized(direction), hit, zoomDistance,
                                       clipMask))
        return 0;
    return hit.distance - zoomDistance + rayTestPadding;
}

void CameraControl::LandingDip(float dt) {
    const float now = static_cast<float>(Time::time());
    landElapsedTime_ = now - landStartTime_;
    const Platform::PlayerWalker* walker = walker_.Get();
    const bool onGround = walker && walker->fallingDistance < 1.25f && !walker->jumping;
    if (onGround) {
        // landState_ lets one landing start one dip. In the air it is cleared only once the dip's
        // time is over, so a hop that ends within that time doesn't start another.
        if (!landState_) {
            landStartTime_ = now;
            landElapsedTime_ = 0;
            landState_ = true;
        }
    } else if (landElapsedTime_ >= landTime_) {
        landState_ = false;
    }
    // Sinks for the first half of the time and rises by about as much in the second, then is reset
    // so uneven frame times leave nothing behind.
    if (landElapsedTime_ < landTime_) landValue_ += (landElapsedTime_ < landTime_ * 0.5f ? -1 : 1) * landAmt_ * dt;
    else landValue_ = 0;
    const bool zoomed = playerController_ && playerController_->zoomed;
    gunDown_ = landValue_ / (zoomed ? 192.0f : 96.0f);
    if (Platform::IronSights* aiming = aiming_.Get()) aiming->jumpDip = now - movingTime < movePause ? 0 : gunDown_;
}

// fmod keeps the sign, so 370 becomes 10 and -370 becomes -10 before the limits apply; the orbit's
// limits of 360 either way leave just the wrap.
float CameraControl::ClampAngle(float angle, float min, float max) {
    return Platform::Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

// Freezes only the first-person position; Roll and the third-person placement go on.
Platform::Routine CameraControl::DeactivateComponent() {
    co_await Platform::WaitForSeconds(3.0);
    stopCamMovement_ = true;
}

#include "Platform/FirstPerson/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPersonInput.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Render/Camera.h"

namespace Platform {

SNIPER_COMPONENT(PlayerWalker);

namespace {
constexpr float inputDeadZone = 0.1f;
// The ground ray starts this high above the feet (so a rising slope is found) and reaches this far.
constexpr float groundRayLift = 1.0f;
constexpr float groundRayReach = 200.0f;
} // namespace

void PlayerWalker::Bind(Binder& binder) {
    binder("walkSpeed", walkSpeed)("sprintSpeed", sprintSpeed)("crouchSpeed", crouchSpeed)("proneSpeed", proneSpeed)(
        "jumpSpeed", jumpSpeed)("gravity", gravity)("stepHeight", stepHeight)("sprintForwardOnly", sprintForwardOnly)(
        "sprintReload", sprintReload)("leanDistance", leanDistance)("leanSpeed", leanSpeed)("groundMask", groundMask)(
        "lookTransform", lookTransform)("capsule", capsule)("mainObject", mainObject)("visibleBody", visibleBody)(
        "grounded", grounded)("moving", moving)("sprinting", sprinting)("crouched", crouched)("prone", prone)(
        "jumping", jumping)("fallingDistance", fallingDistance)("inputX", inputX)("inputY", inputY)(
        "leanAmount", leanAmount)("leanOffset", leanOffset)("hideWeapon", hideWeapon)("underwater", underwater)(
        "holdingObject", holdingObject);
}

void PlayerWalker::Awake() {
    if (!capsule) capsule = GetComponent<CapsuleCollider>();
    // The interface pointer is cast across to Component so that a Ref can hold it; Update casts it
    // back each frame.
    input_ = dynamic_cast<Component*>(FindInRig<FirstPersonInput>(*this));
    floorHeight_ = transform().position().y;
}

void PlayerWalker::Update() {
    const float dt = Time::deltaTime();
    // A frame without game time leaves position, flags and lean as they were.
    if (dt <= 0) return;
    ReadInput(Listening() ? dynamic_cast<const FirstPersonInput*>(input_.Get()) : nullptr, dt);

    moving = std::abs(inputX) > inputDeadZone || std::abs(inputY) > inputDeadZone;
    const bool sprintDirection = sprintForwardOnly ? inputY > inputDeadZone : moving;
    // Here grounded still holds the previous frame's result, because MoveVertically runs later. In
    // the air sprinting turns false, so a sprinting jump carries on at walkSpeed.
    sprinting = sprintHeld_ && sprintDirection && grounded && !crouched && !prone;

    const Vector3 forward = Heading();
    const Vector3 right(forward.z, 0, -forward.x);  // the heading turned a quarter to the right
    Vector3 position = transform().position() + (forward * inputY + right * inputX) * (CurrentSpeed() * dt);
    MoveVertically(position, dt);
    transform().SetPosition(position);
}

float PlayerWalker::CurrentSpeed() const {
    if (prone) return proneSpeed;
    if (crouched) return crouchSpeed;
    return sprinting ? sprintSpeed : walkSpeed;
}

// An object without a controller listens too. While restarting or dead, Update passes a null input
// instead, which stops the walk and lets the lean return to the middle.
bool PlayerWalker::Listening() const {
    const PlayerController* controller = GetComponent<PlayerController>();
    return !controller || (!controller->restarting && !controller->dead());
}

void PlayerWalker::ReadInput(const FirstPersonInput* input, float dt) {
    Vector2 move = input ? input->MoveInput() : Vector2{0, 0};
    if (glm::length(move) > 1) move = glm::normalize(move);  // diagonals are no faster
    inputX = move.x;
    inputY = move.y;
    prone = input && input->ProneHeld();
    crouched = !prone && input && input->CrouchHeld();
    sprintHeld_ = input && input->SprintHeld();
    jumpPressed_ = input && input->JumpPressed();
    float leanTarget = 0;
    if (input && input->LeanRightHeld()) leanTarget += 1;
    if (input && input->LeanLeftHeld()) leanTarget -= 1;
    // Holding both lean inputs gives a target of 0. With leanSpeed 4, going from upright to a full
    // lean takes 0.25 seconds.
    leanAmount = Mathf::MoveTowards(leanAmount, leanTarget, leanSpeed * dt);
    leanOffset = leanAmount * leanDistance;
}

Vector3 PlayerWalker::Heading() const {
    const Transform* look = lookTransform.Get();
    if (!look)
        if (const Camera* camera = Camera::main()) look = &camera->transform();
    if (!look) look = &transform();
    const Vector3 forward = look->forward();
    const Vector3 flat(forward.x, 0, forward.z);
    // Looking straight up or down: the look's up axis tells where its front is.
    if (glm::length(flat) > 1e-4f) return glm::normalize(flat);
    // Looking up tips the up axis backwards, so it is flipped; looking down, it already points
    // ahead.
    const Vector3 up = look->up() * (forward.y > 0 ? -1.0f : 1.0f);
    const Vector3 flatUp(up.x, 0, up.z);
    return glm::length(flatUp) > 1e-4f ? glm::normalize(flatUp) : Vectors::forward;
}

void PlayerWalker::MoveVertically(Vector3& position, float dt) {
    // The ground is sought under the position already moved this frame. With stepHeight 0.5 and
    // feet at 2.0, ground at 1.6 is stepped down to, while ground at 1.4 starts a fall. Ground
    // above the feet gives a negative difference and is stepped up to as well.
    const std::optional<float> ground = GroundBelow(position);
    if (grounded) {
        if (jumpPressed_ && !crouched && !prone) {
            TakeOff(position);
            // Must follow TakeOff, which zeroes the speed. With 4.5 upward and gravity 9.81 the
            // jump rises about 1 unit.
            verticalSpeed_ = jumpSpeed;
            jumping = true;
        } else if (!ground) {
            return;  // nothing below at all: walk on at this height
        } else if (position.y - *ground <= stepHeight) {
            Land(position, *ground);
            return;
        } else {
            TakeOff(position);  // walked off an edge
        }
    }
    verticalSpeed_ -= gravity * dt;
    position.y += verticalSpeed_ * dt;
    peakHeight_ = std::max(peakHeight_, position.y);
    const float floor = ground ? *ground : floorHeight_;
    // The speed test keeps a jump from ending while the player is still rising.
    if (verticalSpeed_ <= 0 && position.y <= floor) {
        Land(position, floor);
        return;
    }
    fallingDistance = peakHeight_ - position.y;
}

void PlayerWalker::TakeOff(const Vector3& position) {
    grounded = false;
    verticalSpeed_ = 0;
    peakHeight_ = position.y;
    floorHeight_ = position.y;
}

void PlayerWalker::Land(Vector3& position, float floor) {
    position.y = floor;
    floorHeight_ = floor;
    grounded = true;
    jumping = false;
    verticalSpeed_ = 0;
    fallingDistance = 0;
}

std::optional<float> PlayerWalker::GroundBelow(const Vector3& position) {
    // The first hit outside the player's own hierarchy is taken, so the result depends on the
    // order of hits_.
    Physics::RaycastAll(position + Vectors::up * groundRayLift, Vectors::down, hits_, groundRayLift + groundRayReach,
                        groundMask, QueryTrigger::Ignore);
    // The player's own colliders are not ground.
    for (const RaycastHit& hit : hits_) {
        const Transform* struck = hit.transform();
        if (struck && struck != &transform() && !struck->IsChildOf(transform())) return hit.point.y;
    }
    return std::nullopt;
}

} // namespace Platform

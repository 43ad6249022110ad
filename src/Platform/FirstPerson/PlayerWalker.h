#pragma once
#include <optional>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Physics/Physics.h"

namespace Platform {

class CapsuleCollider;
class FirstPersonInput;

/// The kit's walker: moves the player object from the game's movement input (walk, sprint, crouch,
/// prone, jump, lean) and keeps the posture and movement flags the weapon and the camera read.
/// Movement is simple: along the look's heading on the ground plane, standing on the first collider
/// below (on groundMask), or at a constant height where there is none.
class PlayerWalker final : public Component {
public:
    // ---- settings ----
    /// World units per second of game time.
    float walkSpeed = 4;
    float sprintSpeed = 8;
    float crouchSpeed = 2;
    float proneSpeed = 1;
    /// Upward speed at take-off, units per second; gravity in units per second squared.
    float jumpSpeed = 4.5f;
    float gravity = 9.81f;
    /// Ground this much below the feet is stepped down to; further down the player falls.
    float stepHeight = 0.5f;
    /// Sprinting needs forward input (otherwise any movement).
    bool sprintForwardOnly = true;
    /// The weapon may reload while sprinting.
    bool sprintReload = false;
    /// Sideways offset of the head at full lean, units; lean amount changes this much per second.
    float leanDistance = 0.4f;
    float leanSpeed = 4;
    /// Layers the player stands on (the player's own layer 11 is left out).
    int groundMask = LayerMask::Without(Physics::DefaultRaycastLayers, 11);
    /// Whose heading movement follows: the look object; the main camera when empty.
    Ref<Transform> lookTransform;
    /// The player's capsule; the one on this object when empty.
    Ref<CapsuleCollider> capsule;
    /// The rig's main object, and the object of the player's visible body (optional).
    Ref<GameObject> mainObject;
    Ref<GameObject> visibleBody;

    // ---- state, written every frame ----
    bool grounded = true;
    /// Movement input beyond the dead zone while the game runs.
    bool moving = false;
    bool sprinting = false;
    bool crouched = false;
    bool prone = false;
    /// In the air after a jump (cleared on landing).
    bool jumping = false;
    /// How far below the highest point of the current fall or jump the player is; 0 on the ground.
    float fallingDistance = 0;
    /// Movement input: sideways (x) and forward (y), each in [-1, 1].
    float inputX = 0;
    float inputY = 0;
    /// Lean from -1 (left) to 1 (right), and the head's sideways offset that it gives.
    float leanAmount = 0;
    float leanOffset = 0;
    /// The weapon is put away (the game's weapon sets it when it has nothing to fire).
    bool hideWeapon = false;
    /// Never set in this game (no water, nothing to carry); there for the weapon's checks.
    bool underwater = false;
    bool holdingObject = false;

    void Bind(Binder& binder) override;
    void Awake() override;
    void Update() override;

    /// Units per second for the current posture.
    float CurrentSpeed() const;

private:
    bool Listening() const;
    void ReadInput(const FirstPersonInput* input, float dt);
    Vector3 Heading() const;
    void MoveVertically(Vector3& position, float dt);
    void TakeOff(const Vector3& position);
    void Land(Vector3& position, float floor);
    std::optional<float> GroundBelow(const Vector3& position);

    Ref<Component> input_;  // the component that implements FirstPersonInput
    std::vector<RaycastHit> hits_;  // reused by the ground test
    bool jumpPressed_ = false;
    bool sprintHeld_ = false;
    float verticalSpeed_ = 0;
    float peakHeight_ = 0;
    float floorHeight_ = 0;  // where the player lands when there is no ground below
};

} // namespace Platform

#pragma once
#include "Platform/Core/Math.h"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What OnCollisionEnter receives: the collider touched and how the two met.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// This side's collider (the receiver's own, or one of its body's).
    Collider* thisCollider = nullptr;
    /// Deepest contact point, in world space.
    Vector3 point{0, 0, 0};
    /// Unit normal at the contact, pointing from the other collider towards this one.
    Vector3 normal{0, 1, 0};
    /// The other's velocity minus this one's, just before they met (metres per second).
    Vector3 relativeVelocity{0, 0, 0};

    /// The other collider's body, if it has one.
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace Platform

#pragma once
#include "Platform/Core/Math.h"

namespace Platform {
class Collider;
class Rigidbody;
class Transform;
}

/// The single hit-point component of a person (layer 30), found in the struck collider's parents.
/// The person's damage component implements it beside Component.
class PersonDamage {
public:
    virtual ~PersonDamage() = default;
    virtual void ApplyDamage(float damage, const Platform::Vector3& attackDir, const Platform::Vector3& attackerPos,
                             Platform::Transform* attacker, bool isPlayer, bool isExplosion,
                             Platform::Rigidbody* hitBody, float bodyForce) = 0;
    /// True when the collider is the head (tagged "Head"); the component remembers the headshot.
    virtual bool isHeadshot(Platform::Collider* hitCollider) = 0;
};

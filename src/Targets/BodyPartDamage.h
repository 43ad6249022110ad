#pragma once
#include "Platform/Core/Math.h"

namespace Platform {
class Transform;
}

/// The hit points of a person built from body parts, as seen from one part: the body-part damage
/// component implements it beside Component on each part's object (layers 13 and 23). The weapon
/// applies the same damage to head and body; the part decides what a hit there costs.
class BodyPartDamage {
public:
    virtual ~BodyPartDamage() = default;
    virtual void ApplyDamage(float damage, const Platform::Vector3& attackDir, const Platform::Vector3& attackerPos,
                             Platform::Transform* attacker, bool isPlayer, bool isExplosion) = 0;
};

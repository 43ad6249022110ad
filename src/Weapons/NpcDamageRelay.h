#pragma once
#include "Platform/Core/Math.h"

namespace Platform {
class Transform;
}

/// A relay that passes a hit on a person's body part to the armed person's brain: the character's
/// own damage component, or a body-part relay that listens only while its brain is enabled. The
/// components implement it beside Component on the body part's object (layers 13 and 23).
class NpcDamageRelay {
public:
    virtual ~NpcDamageRelay() = default;
    /// Whether the relay takes hits now (a body-part relay: its brain is enabled).
    virtual bool AcceptsHits() const { return true; }
    virtual void ApplyDamage(float damage, const Platform::Vector3& direction, const Platform::Vector3& attackerPosition,
                             Platform::Transform* attacker, bool isPlayer, bool isExplosion) = 0;
};

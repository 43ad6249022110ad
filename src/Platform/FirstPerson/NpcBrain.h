#pragma once
#include "Platform/Core/Math.h"

namespace Platform {

class Transform;

/// What the kit's NPC parts ask of an armed person's brain, which the game implements beside
/// Component: the damage component tells it who hurt it, the registry reads its faction and hands
/// it a target.
class NpcBrain {
public:
    virtual ~NpcBrain() = default;
    /// 1 is friendly to the player; NPCs of different factions are hostile to each other.
    virtual int Faction() const = 0;
    /// Metres of the eye above the NPC's position.
    virtual float EyeHeight() const = 0;
    /// Alive and thinking (a fallen NPC's brain is switched off).
    virtual bool Thinking() const = 0;
    /// The NPC was hurt by attacker (nullptr when unknown); byPlayer when the player did it.
    virtual void Hurt(Transform* attacker, bool byPlayer) = 0;
    /// The registry picked a hostile: its transform, its brain (nullptr for the player), its eye
    /// height and its eye point.
    virtual void TargetChosen(Transform& target, NpcBrain* targetBrain, float targetEyeHeight,
                              const Vector3& targetEye) = 0;
};

} // namespace Platform

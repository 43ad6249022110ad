#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneEvent.h"

namespace Platform {

class GameObject;
class NpcBrain;
class Transform;

/// The kit's hit points of a non-player character. Hits lower them; at zero the character dies
/// once: OnDie (scene-wired, for instance to the character's brain) runs, then the static
/// OnCharacterDeath, which the game's hub counts as a person killed. A hit of a living character
/// tells his brain (an NpcBrain on the same object) who hurt him.
class CharacterDamage final : public Component {
public:
    /// Raised with the character's object when any character dies.
    static inline Event<GameObject*> OnCharacterDeath;

    float hitPoints = 100;
    /// The brain told of each hit: a component that implements NpcBrain; found on the same object
    /// when not set (none for an unarmed person).
    Ref<Component> AIComponent;
    /// Runs at death with the character's object.
    SceneEvent OnDie;

    void ApplyDamage(float damage, const Vector3& direction, const Vector3& attackerPosition, Transform* attacker,
                     bool isPlayer, bool isExplosion);
    /// Kills the character at once, whatever its hit points (a scene event's listener).
    void Die();
    bool dead() const { return dead_; }

    void Bind(Binder& binder) override;

private:
    bool dead_ = false;
    bool brainLookedFor_ = false;
    NpcBrain* Brain();
    void ApplyDamageCall(float damage);
};

} // namespace Platform

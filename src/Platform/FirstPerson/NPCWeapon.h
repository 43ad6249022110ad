#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class AudioSource;
class Collider;
class GameObject;
class ImpactEffects;
class Transform;

/// The kit's weapon of an armed NPC: one shot at a time along a ray from the muzzle (or the
/// brain's eye) towards an aim point, spread by up to `inaccuracy` degrees. The first collider it
/// meets outside the NPC itself takes the hit: the player's body (his controller's damage), an
/// NPC (the kit's damage component above the collider), or scenery (an impact mark only).
class NPCWeapon final : public Component {
public:
    /// Damage of one shot.
    float damage = 10;
    /// Metres the shot carries.
    float range = 300;
    /// Largest angle in degrees between the aim and the shot.
    float inaccuracy = 1.5f;
    /// Layers a shot can strike: scenery, the player, NPC body parts and people.
    int hitMask = (1 << 0) | (1 << 11) | (1 << 13) | (1 << 20) | (1 << 23) | (1 << 30);
    /// Where the shot leaves; the point the brain passes when not set.
    Ref<Transform> muzzle;
    /// Shown for `flashTime` game seconds at each shot; may be empty.
    Ref<GameObject> muzzleFlash;
    float flashTime = 0.06f;
    /// Clip names of the shot and of the reload.
    std::string fireSnd, reloadSnd;
    float fireVolume = 1;
    /// Plays the sounds; a positional source of its own is added when not set.
    Ref<AudioSource> audioSource;
    /// Marks where shots land; may be empty.
    Ref<ImpactEffects> impactEffects;

    /// Shots fired, and those that struck their target.
    int shotsFired = 0;
    int targetHits = 0;

    void Awake() override;
    void Bind(Binder& binder) override;

    /// Fires once from `from` (the muzzle when set) at aimPoint; the hit counts for the target
    /// when its collider lies under target. attacker is the NPC (for the victim's reaction).
    void Fire(const Vector3& from, const Vector3& aimPoint, Transform* target, Transform* attacker);
    void PlayReloadSound();

private:
    Vector3 Spread(const Vector3& direction) const;
    void Strike(Collider& collider, const Vector3& point, const Vector3& direction, const Vector3& from,
                Transform* attacker);
};

} // namespace Platform

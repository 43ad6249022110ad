#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"

/// An animal's hit points. A hit that leaves none kills: the animal's colliders stop taking shots,
/// OnDie is raised with the animal's object and the object goes 5 s later. A floating health bar,
/// where the animal's behaviour names one, shows the share of hit points left.
class QorvanAnimalDamage final : public Platform::Component {
public:
    /// Raised at death with the animal's own object; the scene wires it to the behaviour's
    /// QorvanAnimalDamage_onDie.
    Platform::SceneEvent OnDie;
    /// Set by a hit identified as a headshot; never cleared.
    bool hitHeadShot = false;
    /// Remaining hit points.
    float hitPoints = 100;

    /// Takes damage; only damage is used, the rest keeps the shape of the kit's damage call.
    void ApplyDamage(float damage, const Platform::Vector3& attackDir, const Platform::Vector3& attackerPos,
                     Platform::Transform* attacker, bool isPlayer, bool isExplosion, Platform::Rigidbody* hitBody,
                     float bodyForce);
    /// True when the collider's object is tagged "Head"; then hitHeadShot is set as well.
    bool isHeadshot(Platform::Collider* hitCollider);

    float MaxHitPoints() const { return maxHitPoints; }

    void Bind(Platform::Binder& binder) override;
    void Start() override;

private:
    /// The second capsule collider on the object, when it has two or more.
    Platform::Ref<Platform::CapsuleCollider> headCollider;
    /// hitPoints when the component started (or at the first hit, if that comes sooner): the
    /// health bar's whole; below 0 until taken.
    float maxHitPoints = -1;

    /// Scripts and scene calls: a hit of that much damage and nothing else.
    void ApplyDamageCall(float damage);
    void TakeMaxHitPoints();
    void ShowHealth(float share, bool dead) const;
    void Die();
};

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Targets/PersonDamage.h"

/// The hit points of a person who has no combat brain (layer 30). A hit that leaves none kills:
/// OnDie runs with the person's object and the object goes 5 s later. No maximum, no health bar.
class QorvanCharacterDamage final : public Platform::Component, public PersonDamage {
public:
    /// Runs at death with the person's own object; the scene wires it to the behaviour's
    /// QorvanCharacterDamage_onDie and to whatever else the level makes of the death.
    Platform::SceneEvent OnDie;
    /// Set by a hit identified as a headshot; never cleared.
    bool hitHeadShot = false;
    float hitPoints = 100;

    /// Only damage is used; the rest keeps the shape of the kit's damage call.
    void ApplyDamage(float damage, const Platform::Vector3& attackDir, const Platform::Vector3& attackerPos,
                     Platform::Transform* attacker, bool isPlayer, bool isExplosion, Platform::Rigidbody* hitBody,
                     float bodyForce) override;
    /// True when the collider's object is tagged "Head"; then hitHeadShot is set as well.
    bool isHeadshot(Platform::Collider* hitCollider) override;

    void Awake() override;
    void Bind(Platform::Binder& binder) override;

private:
    /// The second capsule collider on the object, when it has two or more.
    Platform::Ref<Platform::CapsuleCollider> headCollider;
    void ApplyDamageCall(float damage);
};

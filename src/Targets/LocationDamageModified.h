#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Targets/AI.h"
#include "Targets/BodyPartDamage.h"

/// One body part of an armed person: passes hits on to the kit's hit points that his brain holds,
/// and once a fallen person's part touches a living one's, the two stop colliding.
class LocationDamageModified final : public Platform::Component, public BodyPartDamage {
public:
    static constexpr const char* missingBrainMessage =
        "<color=red>LocationDamageModified:</color> NPC body part hit without reference to its main AI script "
        "component, please set reference in inspector.";

    Platform::Ref<AI> AIComponent;
    /// This part is the head.
    bool isHeadShot = false;

    void ApplyDamage(float damage, const Platform::Vector3& attackDir, const Platform::Vector3& attackerPos,
                     Platform::Transform* attacker, bool isPlayer, bool isExplosion) override;

    void OnEnable() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Ref<Platform::Transform> myTransform;
    bool BrainEnabled() const;
    void ApplyDamageCall(float damage);
};

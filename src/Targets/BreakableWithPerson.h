#pragma once
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/BreakableObject.h"

/// A breakable (a crate, a pane) that a person stands behind: a hit on it first reports a body
/// shot on him, then breaks it as any breakable does.
class BreakableWithPerson final : public Platform::BreakableObject {
public:
    /// The person behind, whether the hit was a headshot, a body shot, the attack's direction and
    /// where it came from. No part of the game listens; levels and tests may.
    static inline Platform::Event<Platform::Transform*, bool, bool, Platform::Vector3, Platform::Vector3> OnEnemyHit;

    Platform::Ref<Platform::Transform> enemy;

    BreakableWithPerson() { hitPoints = 150; }

    void ApplyDamage(float damage) override;
    void Bind(Platform::Binder& binder) override;
};

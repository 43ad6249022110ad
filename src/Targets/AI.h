#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/FirstPerson/CharacterDamage.h"

/// The brain of an armed person: the ranges at which he shoots and attacks, and the kit's hit
/// points his body parts pass hits on to. The brain switches itself off when the person dies,
/// which is what his body parts test before they take hits or block the living.
class AI final : public Platform::Component {
public:
    float shootRange = 0;
    float attackRange = 0;
    /// The kit's hit points of this person; the one on the same object when not set.
    Platform::Ref<Platform::CharacterDamage> npcDamage;

    void Awake() override;
    void OnDestroy() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Connection deathConnection_;
    Platform::Ref<Platform::CharacterDamage> listenedTo_;
};

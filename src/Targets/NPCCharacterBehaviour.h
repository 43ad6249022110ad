#pragma once
#include "Platform/Core/Object.h"
#include "Targets/AI.h"
#include "Targets/CommonCharacterBehaviour.h"

/// A person run by the combat brain: his first alarm widens the brain's ranges to his own.
class NPCCharacterBehaviour final : public CommonCharacterBehaviour {
public:
    int ShootRange = 0;
    int AttackRange = 0;

    /// The first time only: the brain's shootRange and attackRange become ShootRange and AttackRange.
    void onAlert() override;

    void Start() override;
    void Bind(Platform::Binder& binder) override;

private:
    bool isAlerted = false;
    Platform::Ref<AI> _npcAI;
};

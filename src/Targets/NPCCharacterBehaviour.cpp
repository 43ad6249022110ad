#include "Targets/NPCCharacterBehaviour.h"

#include "Platform/Core/GameObject.h"

SNIPER_COMPONENT(NPCCharacterBehaviour);

void NPCCharacterBehaviour::Bind(Platform::Binder& binder) {
    binder("ShootRange", ShootRange, Platform::Range::AtLeast(0))("AttackRange", AttackRange, Platform::Range::AtLeast(0));
    binder.Operation("onAlert", this, &NPCCharacterBehaviour::onAlert);
}

void NPCCharacterBehaviour::Start() { _npcAI = GetComponent<AI>(); }

void NPCCharacterBehaviour::onAlert() {
    if (isAlerted) return;
    isAlerted = true;
    if (AI* brain = _npcAI.Get()) {
        brain->shootRange = static_cast<float>(ShootRange);
        brain->attackRange = static_cast<float>(AttackRange);
    }
}

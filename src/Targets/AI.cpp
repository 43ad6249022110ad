#include "Targets/AI.h"

#include "Platform/Core/GameObject.h"

SNIPER_COMPONENT(AI);

void AI::Bind(Platform::Binder& binder) {
    binder("shootRange", shootRange)("attackRange", attackRange)("npcDamage", npcDamage);
}

void AI::Awake() {
    if (!npcDamage) npcDamage = GetComponent<Platform::CharacterDamage>();
    Platform::CharacterDamage* damage = npcDamage.Get();
    if (!damage) return;
    listenedTo_ = damage;
    deathConnection_ = damage->OnDie.AddListener([this] { SetEnabled(false); });
}

void AI::OnDestroy() {
    if (Platform::CharacterDamage* damage = listenedTo_.Get()) damage->OnDie.RemoveListener(deathConnection_);
}

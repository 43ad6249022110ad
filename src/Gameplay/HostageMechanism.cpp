#include "Gameplay/HostageMechanism.h"

#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/GameObject.h"

SNIPER_COMPONENT(HostageMechanism);

void HostageMechanism::Bind(Platform::Binder& binder) {
    binder("hostageCharacterBehaviour", hostageCharacterBehaviour)("enemyCharacterBehaviour", enemyCharacterBehaviour);
    binder.Operation("AlertHostage", this, &HostageMechanism::AlertHostage)
        .Operation("AlertEnemy", this, &HostageMechanism::AlertEnemy);
}

void HostageMechanism::AlertHostage() {
    CharacterBehaviour* hostage = hostageCharacterBehaviour.Get();
    if (hostage && hostage->isDead) return;
    if (hostage) hostage->onAlert();
    if (auto* level = GetComponent<LevelScript>()) level->isHostageLevel = false;
}

void HostageMechanism::AlertEnemy() {
    CharacterBehaviour* guard = enemyCharacterBehaviour.Get();
    if (guard && !guard->isDead) guard->playAnimation(CharacterAnimEnum::Shoot);
}

bool HostageMechanism::HostageAlive() const {
    const CharacterBehaviour* hostage = hostageCharacterBehaviour.Get();
    return hostage && !hostage->isDead;
}

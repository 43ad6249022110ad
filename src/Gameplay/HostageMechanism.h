#pragma once
#include "Gameplay/Levels/LevelHostage.h"
#include "Platform/Core/Component.h"
#include "Targets/CharacterBehaviour.h"

/// The hostage and his guard, on a hostage level's root beside its LevelScript: a target's death
/// alarms the hostage (he flees and the level stops being a hostage level); a scene event can make
/// the guard shoot.
class HostageMechanism final : public Platform::Component, public LevelHostage {
public:
    Platform::Ref<CharacterBehaviour> hostageCharacterBehaviour;
    Platform::Ref<CharacterBehaviour> enemyCharacterBehaviour;

    /// Unless the hostage is dead: his alarm, and the level's isHostageLevel cleared.
    void AlertHostage() override;
    /// Unless the guard is dead: he plays Shoot.
    void AlertEnemy();
    bool HostageAlive() const override;

    void Bind(Platform::Binder& binder) override;
};

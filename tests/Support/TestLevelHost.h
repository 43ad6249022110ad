#pragma once
#include <vector>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// Stands in for the gameplay hub in tests of the layers below it: the level being played, the
/// movement joystick, and the animal deaths reported. Register() makes it the hub those layers reach.
class TestLevelHost final : public Platform::Component, public Sniper::LevelHost {
public:
    Platform::Ref<LevelScript> level;
    Platform::Ref<Platform::GameObject> joystick;
    std::vector<Platform::GameObject*> deaths;
    int timeFinished = 0;

    void Register() { RegisterAsTimerHost(); }

    LevelScript* CurrentLevelScript() const override { return level.Get(); }
    void OnTimeFinished() override { ++timeFinished; }
    void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj) override { deaths.push_back(animalObj); }
    Platform::GameObject* Joystick() const override { return joystick.Get(); }
};

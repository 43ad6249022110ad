#pragma once
#include <vector>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"

/// Stands in for the gameplay hub in tests of the layers below it: the level being played, the
/// movement joystick, the waypoints and the player's camera, and the animal deaths and player
/// deaths reported. Register() makes it the hub those layers reach.
class TestLevelHost final : public Platform::Component, public Sniper::LevelHost {
public:
    Platform::Ref<LevelScript> level;
    Platform::Ref<Platform::GameObject> joystick;
    std::vector<Platform::GameObject*> deaths;
    std::vector<Platform::Ref<Platform::Transform>> waypoints;
    Platform::Ref<Platform::Camera> playerCamera;
    std::vector<Platform::GameObject*> playerKilledBy;
    int timeFinished = 0;

    void Register() { RegisterAsTimerHost(); }

    LevelScript* CurrentLevelScript() const override { return level.Get(); }
    void OnTimeFinished() override { ++timeFinished; }
    void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj) override { deaths.push_back(animalObj); }
    Platform::GameObject* Joystick() const override { return joystick.Get(); }
    const std::vector<Platform::Ref<Platform::Transform>>& Waypoints() const override { return waypoints; }
    Platform::Camera* PlayerCamera() const override { return playerCamera.Get(); }
    void OnPlayerDeath_AK(Platform::GameObject* animal) override { playerKilledBy.push_back(animal); }
};

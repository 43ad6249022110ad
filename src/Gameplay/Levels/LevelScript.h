#pragma once
#include <vector>

#include "Gameplay/Levels/Level.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"

class LevelAnimal;

/// The root of one level in the gameplay scene: its record, the look limits and spawn point of the
/// player, its animals and path movers, and the level's flags. The level object is disabled in the
/// scene until the gameplay hub picks it; the hub then starts it (startGame), alarms it after
/// shots (alertAllcharacters) and freezes it for bullet time (SlowDownEnvironment).
class LevelScript final : public Platform::Component {
public:
    Platform::Ref<Level> levelData;
    /// Lower look limits in degrees (x: minimumX, y: minimumY of the camera look).
    Platform::Vector2 minCamRot{0, 0};
    /// Upper look limits in degrees (x: maximumX, y: maximumY).
    Platform::Vector2 maxCamRot{0, 0};
    /// Where the player rig is placed at set-up.
    Platform::Ref<Platform::Transform> playerSpawn;
    /// The level's animals, targets and others: started at play, alarmed by shots, frozen by
    /// bullet time. The level end takes an animal out when it dies; free-hunt packs add theirs.
    std::vector<Platform::Ref<Platform::GameObject>> _animals;
    /// Movers (vehicles, walkers) started at play and paused by bullet time.
    std::vector<Platform::Ref<Platform::PathMover>> _sMs;
    /// Animals that are only started at play: never alarmed, never frozen.
    std::vector<Platform::Ref<Platform::GameObject>> _otherAnimals;
    /// Kills made in this level so far.
    int killCount = 0;
    /// Day lighting (true) or night lighting (false).
    bool isDay = false;
    bool isHostageLevel = false;
    /// The level starts with every animal alarmed.
    bool isAlerted = false;
    /// Bullet time has frozen the level; alarms do nothing from then on.
    bool isSlowMotion = false;
    /// Kept with the level; nothing reads it.
    bool isSighted = false;
    /// Hidden at set-up in moving-vehicle levels; may be empty.
    Platform::Ref<Platform::GameObject> StaticEnvironment;
    /// The player rides Vehicle.
    bool isMovingVehicle = false;
    Platform::Ref<Platform::GameObject> Vehicle;
    /// Extra scenery activated at set-up; may be empty.
    Platform::Ref<Platform::GameObject> environmentObject;

    /// Play begins: starts the animals, the other animals and the enabled path movers, then
    /// alarms everything when the level starts alerted.
    void startGame();
    /// Alarms every animal still listed, unless bullet time has frozen the level.
    void alertAllcharacters();
    /// Freezes the level for bullet time: every listed animal slows down, the enabled movers
    /// pause until resumed, and later alarms are ignored.
    void SlowDownEnvironment();
    /// Stops every enabled mover (for scene events; no code calls it).
    void stopsMs();

    void Bind(Platform::Binder& binder) override;

private:
    static void StartAnimal(Platform::GameObject& animal);
};

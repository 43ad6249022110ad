#pragma once
#include <vector>

#include "Menus/Session/TimerHost.h"
#include "Platform/Core/Object.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
} // namespace Platform

namespace Sniper {

/// What the pieces of a level ask of the gameplay hub beside the countdown's needs: an animal reports
/// its death for the hub to judge, the free-hunt spawner and the look read the level being played
/// (CurrentLevelScript), the weapon shows or hides the movement joystick. The hub implements it; its
/// one registration as timer host serves both.
class LevelHost : public TimerHost {
public:
    /// An animal died: the hub judges the kill.
    virtual void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj) = 0;
    /// The movement joystick, or nullptr.
    virtual Platform::GameObject* Joystick() const = 0;

    // What the free-roaming animals ask. A hub without them answers "none": no waypoints, no player.
    /// Wander destinations of the free-roaming animals.
    virtual const std::vector<Platform::Ref<Platform::Transform>>& Waypoints() const;
    /// The player's view: the camera of the player rig's camera control. Its position is where the
    /// animals take the player to be. nullptr when there is none.
    virtual Platform::Camera* PlayerCamera() const { return nullptr; }
    /// An attacking animal reached the player and killed him.
    virtual void OnPlayerDeath_AK(Platform::GameObject*) {}

    /// The registered hub, or nullptr when none is registered or it has been destroyed.
    static LevelHost* Current();
};

} // namespace Sniper

#pragma once
#include "Menus/Session/TimerHost.h"

namespace Platform {
class GameObject;
}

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

    /// The registered hub, or nullptr when none is registered or it has been destroyed.
    static LevelHost* Current();
};

} // namespace Sniper

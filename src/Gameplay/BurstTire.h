#pragma once
#include <string>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Navigation/PathMover.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/SimpleVehicle.h"
#include "Weapons/ShootableTire.h"

/// A tyre of the getaway car, on the tyre's collider: a shot bursts it and stops the car. A plain
/// car's crash ends the level; a driver who escapes gets out and flees 5 s later; a gang car's
/// driver vanishes and the gang comes out 2 s later.
class BurstTire final : public Platform::Component, public ShootableTire {
public:
    /// Raised when a plain enemy car crashes (the hub completes the level).
    static inline Platform::Event<> OnEnemyCarAccident;

    Platform::Ref<SimpleVehicle> simpleVehicleController;
    Platform::Ref<Platform::PathMover> sMToBeStop;
    Platform::Ref<Platform::Animation> animation;
    /// The clip played when the tyre bursts.
    std::string nameOfAnim;
    bool isGang = false;
    bool isCharacterEscaped = false;
    Platform::Ref<Platform::Animation> carDoorAnim;
    /// The driver.
    Platform::Ref<CharacterBehaviour> enemyChar;
    Platform::Ref<Platform::GameObject> gang;

    void HitTire() override;
    Platform::Routine DriverGetsOut();
    Platform::Routine GangComesOut();

    void Bind(Platform::Binder& binder) override;
};

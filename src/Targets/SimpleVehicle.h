#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"

/// The driving component of a car on a path mover's route: its wheels turn with the route speed
/// while it is active; scene events stop it, report that it got away, or free a passenger.
class SimpleVehicle final : public Platform::Component {
public:
    /// Raised when the car reaches the end of its route (nothing in the game listens).
    static inline Platform::Event<> OnEnemyCarEscaped;

    std::vector<Platform::Ref<Platform::Transform>> wheelsArray;
    Platform::Ref<Platform::PathMover> pathMoverObj;
    bool isActive = true;

    /// Stops the wheels; the given object, if any, is shown and, if it is a person, started.
    void StopCar(Platform::GameObject* objToBeTurnedOn);
    void ReachedEndPoint_LevelFailed();
    /// Stops the wheels and switches off each wheel's box collider.
    void TurnOffColliders();

    void Update() override;
    void Bind(Platform::Binder& binder) override;
};

#include "Targets/SimpleVehicle.h"

#include "Platform/Core/Time.h"
#include "Platform/Physics/BoxCollider.h"
#include "Targets/CharacterBehaviour.h"

SNIPER_COMPONENT(SimpleVehicle);

void SimpleVehicle::Bind(Platform::Binder& binder) {
    binder("wheelsArray", wheelsArray)("pathMoverObj", pathMoverObj)("isActive", isActive);
    binder.Operation("StopCar", this, &SimpleVehicle::StopCar)
        .Operation("ReachedEndPoint_LevelFailed", this, &SimpleVehicle::ReachedEndPoint_LevelFailed)
        .Operation("TurnOffColliders", this, &SimpleVehicle::TurnOffColliders);
}

void SimpleVehicle::Update() {
    if (!isActive) return;
    const Platform::PathMover* mover = pathMoverObj.Get();
    const float degrees = Platform::Time::deltaTime() * (mover ? mover->speed : 0) * 100;
    for (const auto& wheel : wheelsArray)
        if (Platform::Transform* placement = wheel.Get()) placement->Rotate({degrees, 0, 0});
}

void SimpleVehicle::StopCar(Platform::GameObject* objToBeTurnedOn) {
    isActive = false;
    if (!objToBeTurnedOn) return;
    objToBeTurnedOn->SetActive(true);
    if (auto* person = objToBeTurnedOn->GetComponent<CharacterBehaviour>()) person->startCharacterBehaviour();
}

void SimpleVehicle::ReachedEndPoint_LevelFailed() { OnEnemyCarEscaped.Raise(); }

void SimpleVehicle::TurnOffColliders() {
    isActive = false;
    for (const auto& wheel : wheelsArray)
        if (Platform::Transform* placement = wheel.Get())
            if (auto* box = placement->gameObject().GetComponent<Platform::BoxCollider>()) box->SetEnabled(false);
}

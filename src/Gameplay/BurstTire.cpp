#include "Gameplay/BurstTire.h"

SNIPER_COMPONENT(BurstTire);

namespace {
constexpr float driverSeconds = 5;
constexpr float gangSeconds = 2;
} // namespace

void BurstTire::Bind(Platform::Binder& binder) {
    binder("simpleVehicleController", simpleVehicleController)("sMToBeStop", sMToBeStop)("animation", animation)
        ("nameOfAnim", nameOfAnim)("isGang", isGang)("isCharacterEscaped", isCharacterEscaped)
        ("carDoorAnim", carDoorAnim)("enemyChar", enemyChar)("gang", gang);
    binder.Operation("HitTire", this, &BurstTire::HitTire);
}

void BurstTire::HitTire() {
    if (Platform::PathMover* mover = sMToBeStop.Get()) mover->Stop();
    if (Platform::Animation* clips = animation.Get()) clips->Play(nameOfAnim);
    if (SimpleVehicle* vehicle = simpleVehicleController.Get()) vehicle->TurnOffColliders();
    if (!isCharacterEscaped && !isGang) OnEnemyCarAccident.Raise();
    if (isCharacterEscaped) StartRoutine(DriverGetsOut(), "DriverGetsOut");
    else if (isGang) StartRoutine(GangComesOut(), "GangComesOut");
}

Platform::Routine BurstTire::DriverGetsOut() {
    co_await Platform::WaitForSeconds(driverSeconds);
    if (Platform::Animation* door = carDoorAnim.Get()) door->Play("CriminalCarDoorOpenAnim");
    if (CharacterBehaviour* driver = enemyChar.Get()) driver->onAlert();
}

Platform::Routine BurstTire::GangComesOut() {
    co_await Platform::WaitForSeconds(gangSeconds);
    if (CharacterBehaviour* driver = enemyChar.Get()) driver->gameObject().SetActive(false);
    if (Platform::GameObject* crew = gang.Get()) crew->SetActive(true);
}

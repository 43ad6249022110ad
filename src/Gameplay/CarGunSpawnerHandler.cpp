#include "Gameplay/CarGunSpawnerHandler.h"

#include "Gameplay/GamePlayManager.h"
#include "Menus/Session/CheckPointSoundHandler.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/SmoothFollow.h"
#include "Platform/UI/NavigationMarkers.h"
#include "Targets/LookAt.h"

SNIPER_COMPONENT(CarGunSpawnerHandler);

namespace {
// The driving camera's distance behind the car and height over it.
constexpr float drivingDistance = 15;
constexpr float drivingHeight = 5;

/// The camera on the n-th child of the n-th child... of an object (depth 1: its first child).
Platform::Camera* CameraOfFirstChild(Platform::GameObject* object, int depth) {
    Platform::Transform* at = object ? &object->transform() : nullptr;
    for (int i = 0; i < depth && at; ++i) at = at->childCount() > 0 ? at->GetChild(0) : nullptr;
    return at ? at->gameObject().GetComponent<Platform::Camera>() : nullptr;
}
} // namespace

void CarGunSpawnerHandler::Bind(Platform::Binder& binder) {
    binder("NextSpawner", NextSpawner)("spawnAnimals", spawnAnimals);
}

void CarGunSpawnerHandler::OnTriggerEnter(Platform::Collider& other) {
    if (used_ || !other.gameObject().CompareTag("Player")) return;
    used_ = true;  // a car with several "Player" colliders may touch it twice in one step
    GamePlayManager* hub = GamePlayManager::instance;
    if (hub) {
        hub->DelayedFadeInOut();
        hub->CarGunSwitchingBtn();
    } else {
        Platform::Log::Write("CarGunSpawnerHandler: no gameplay hub, " + gameObject().Path() + " switches nothing");
    }
    if (CheckPointSoundHandler* sound = CheckPointSoundHandler::_instance) sound->TransformationSound();
    if (Platform::GameObject* next = NextSpawner.Get()) {
        next->SetActive(true);
        PointIndicatorsAtNextSpawner();
    }
    if (hub) {
        if (spawnAnimals) {
            hub->TurnOnAnimals();
            RetargetMarkers(hub->MarkerSystem.Get(), CameraOfFirstChild(hub->FpsCamera.Get(), 1),
                            hub->PlayerBodyObj.Get());
        } else {
            if (Platform::GameObject* driving = hub->DrivingCamera.Get())
                if (auto* follow = driving->GetComponent<Platform::SmoothFollow>()) {
                    follow->distance = drivingDistance;
                    follow->height = drivingHeight;
                }
            RetargetMarkers(hub->MarkerSystem.Get(), CameraOfFirstChild(hub->DrivingCamera.Get(), 2), hub->Car.Get());
        }
    }
    gameObject().SetActive(false);
}

void CarGunSpawnerHandler::PointIndicatorsAtNextSpawner() const {
    const GamePlayManager* hub = GamePlayManager::instance;
    if (!hub) return;
    for (const auto& indicator : hub->PlayerInidicators)
        if (Platform::GameObject* pointer = indicator.Get())
            if (auto* look = pointer->GetComponent<LookAt>()) look->TargetReset(NextSpawner.Get());
}

void CarGunSpawnerHandler::RetargetMarkers(Platform::GameObject* markerSystem, Platform::Camera* camera,
                                           Platform::GameObject* player) {
    auto* markers = markerSystem ? markerSystem->GetComponent<Platform::NavigationMarkers>() : nullptr;
    if (!markers) return;
    markers->camera = camera;
    markers->player = player ? &player->transform() : nullptr;
}

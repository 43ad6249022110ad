#include "Gameplay/GamePlayManager.h"

#include "Gameplay/ChapterScript.h"
#include "Gameplay/LevelScript.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/WeaponList.h"

SNIPER_COMPONENT(GamePlayManager);

GamePlayManager::~GamePlayManager() { Unregister(); }

void GamePlayManager::Bind(Platform::Binder& binder) {
    binder("FadeInOut", FadeInOut)("MarkerSystem", MarkerSystem)("PlayerInidicators", PlayerInidicators)
        ("SniperLookAt", SniperLookAt)("CarLookAt", CarLookAt)("CarPlayerKeepr", CarPlayerKeepr)
        ("Death_Camera", Death_Camera)("HudCanvas", HudCanvas)("DrivingCanvas", DrivingCanvas)
        ("DrivingCamera", DrivingCamera)("Car", Car)("GamePlayUi", GamePlayUi)("FpsCamera", FpsCamera)
        ("PlayerBodyObj", PlayerBodyObj)("WeaponObj", WeaponObj)("Converting", Converting)("joystick", joystick)
        ("adTimerObject", adTimerObject)("cameraLevelFail", cameraLevelFail)
        ("cameraLevelComplete", cameraLevelComplete)("weaponList", weaponList)
        ("playerControllerScript", playerControllerScript)("qorvanFPSMain", qorvanFPSMain)
        ("walkControls", walkControls)("nativeObjectReference", nativeObjectReference)("cameras", cameras)
        ("chapters", chapters)("animalPacks", animalPacks)("_daySkyBox", _daySkyBox)("_nightSkyBox", _nightSkyBox)
        ("_currentLevelScript", _currentLevelScript)("DeathCam", DeathCam)("Weapons", Weapons)
        ("waypoints", waypoints)("isLevelEnd", isLevelEnd)("log", log)("counter", counter)
        ("killcountnum", killcountnum);
}

void GamePlayManager::Awake() {
    instance = this;
    RegisterAsTimerHost();
}

void GamePlayManager::OnEnable() {}
void GamePlayManager::Start() {}
void GamePlayManager::OnDisable() {}
void GamePlayManager::OnDestroy() { Unregister(); }

void GamePlayManager::Unregister() {
    if (instance == this) instance = nullptr;
}

LevelScript* GamePlayManager::CurrentLevelScript() const { return _currentLevelScript.Get(); }

void GamePlayManager::OnTimeFinished() {}
void GamePlayManager::SetGunAndItsSpecs() {}
void GamePlayManager::TurnOnIndicators() {}
void GamePlayManager::TurnOnAnimals() {}
void GamePlayManager::CarGunSwitchingBtn() {}
void GamePlayManager::DelayedFadeInOut() {}
void GamePlayManager::QorvanAnimalDamage_onDie(Platform::GameObject*) {}
void GamePlayManager::OnPlayerDeath_AK(Platform::GameObject*) {}
void GamePlayManager::JeepDestoyed() {}
void GamePlayManager::DroneDestroyed() {}
void GamePlayManager::SimpleVehicle_OnHunterCarDestination() {}
void GamePlayManager::WatchVideoToSkipLevel() {}

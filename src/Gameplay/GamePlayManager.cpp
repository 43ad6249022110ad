#include "Gameplay/GamePlayManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Gameplay/BurstTire.h"
#include "Gameplay/GamePlayUIManager.h"
#include "Gameplay/LevelCompleteFail.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelHostage.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Gameplay/Levels/ObjectiveScreenModel.h"
#include "Gameplay/ObjectiveScreen.h"
#include "Gameplay/PauseScrene.h"
#include "Menus/Session/EconomyManager.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Session/Statistics.h"
#include "Menus/Session/WeatherManager.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/WeaponList.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/DriverHooks.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/AnimalTraits.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/ExplosiveObject.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Weapons/CameraControl.h"
#include "Weapons/InputControl.h"
#include "Weapons/LaserScope.h"
#include "Weapons/SliderController.h"
#include "Weapons/WeaponBehavior.h"
#include "Weapons/WeaponBehaviourExtention.h"

SNIPER_COMPONENT(GamePlayManager);

using Platform::GameObject;
using SingleSceneTemplate::Constants;
using Music = SoundManager::Music;
using MusicState = SoundManager::MusicState;
using FX = SoundManager::FX;
using SceneNameEnum = Constants::SceneNameEnum;

namespace {

// Timings of the hub, in seconds.
constexpr double alarmDelay = 2;            // game time after a shot
// The waits marked as game time use WaitForSeconds and stretch or stop with the time scale; those
// marked as real time use WaitForSecondsRealtime and run on during a pause.
constexpr double hudRefreshDelay = 0.1;     // game time after the scene starts
constexpr double vehicleAttachDelay = 0.1;  // game time after the scene starts
constexpr double adOfferDelay = 1;          // real time after a counted kill
constexpr double fadeDuration = 1.6;        // real time
constexpr double levelHideDelay = 1;        // game time after the end screen shows

// Banner placements.
constexpr int gameplayBanner = 6;
constexpr int leavingBanner = 1;
constexpr int rectangleBanner = 2;
constexpr int levelEndInterstitial = 2;

constexpr float playerDeathDamage = 500;
constexpr int nextOpensCardUpTo = 3;  // the next button opens the card of levels 0..3 directly

const Platform::Color dayAmbient{1, 0.9568627f, 0.8392157f, 1};
const Platform::Color nightAmbient{0.1470588f, 0.1250106f, 0.0648789f, 1};
const Platform::Color vehicleNightFog{0, 0, 0, 1};
constexpr float vehicleNightFogDensity = 0.0006f;

/// A free hunt has no end, so its rifle never runs dry: the reserve a rifle has by default.
constexpr int freeHuntReserve = 150;

/// Maximum magnification of the zoom slider for weapon numbers 1..5.
constexpr std::array<int, 5> sliderMaximumByWeapon = {8, 9, 10, 12, 13};

// Hides the other view before showing its own, as ShowRectangleBanner does in reverse, so that a
// switch does not leave both on screen.
void ShowNormalBanner(int placement) {
    AdsUtility::hideBanner(AdsUtility::BannerViewRectangle);
    AdsUtility::showBanner(placement, AdsUtility::BannerViewNormal);
}

void ShowRectangleBanner() {
    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
    AdsUtility::showBanner(rectangleBanner, AdsUtility::BannerViewRectangle);
}

// The destination is not passed along: callers store it in SessionManager::loadingSceneIndex
// before they call this.
void LoadLoadingScene(bool async) {
    const std::string name = Constants::SceneName(SceneNameEnum::LoadingScene);
    if (async) Platform::SceneManager::LoadSceneAsync(name);
    else Platform::SceneManager::LoadScene(name);
}

/// A bomb carrier who died without a headshot: his bomb goes off.
bool SetOffHisBomb(const GameObject& person) {
    const CharacterBehaviour* behaviour = person.GetComponent<CharacterBehaviour>();
    if (!behaviour || !behaviour->HeadshotKill || !behaviour->explosiveObject) return false;
    const QorvanCharacterDamage* damage = person.GetComponent<QorvanCharacterDamage>();
    return !(damage && damage->hitHeadShot);
}

/// The hostage set piece of a hostage level, or nullptr.
LevelHostage* HostageOf(const LevelScript& level) {
    return level.isHostageLevel ? level.gameObject().GetComponent<LevelHostage>() : nullptr;
}

// Reads the stored total through the header and writes back the sum. Without a header the kills
// are logged as not stored, and the total stays as it was.
void AddToTotalKills(int kills) {
    if (HeaderFooter* header = HeaderFooter::Instance) header->SetTotalKills(header->TotalKills() + kills);
    else Platform::Log::Write("GamePlayManager: no header/footer, kills not stored");
}

} // namespace

// OnDestroy calls Unregister too; a second call finds instance already changed and does nothing.
GamePlayManager::~GamePlayManager() { Unregister(); }

void GamePlayManager::Bind(Platform::Binder& binder) {
    binder("FadeInOut", FadeInOut)("MarkerSystem", MarkerSystem)("PlayerInidicators", PlayerInidicators)
        ("SniperLookAt", SniperLookAt)("CarLookAt", CarLookAt)("CarPlayerKeepr", CarPlayerKeepr)
        ("Death_Camera", Death_Camera)("HudCanvas", HudCanvas)("DrivingCanvas", DrivingCanvas)
        ("DrivingCamera", DrivingCamera)("Car", Car)("GamePlayUi", GamePlayUi)("FpsCamera", FpsCamera)
        ("PlayerBodyObj", PlayerBodyObj)("WeaponObj", WeaponObj)("Converting", Converting)
        ("_gamePlayUIManager", _gamePlayUIManager)("joystick", joystick)("_levelFailScript", _levelFailScript)
        ("_levelCompleteScript", _levelCompleteScript)("adTimerObject", adTimerObject)
        ("cameraLevelFail", cameraLevelFail)("cameraLevelComplete", cameraLevelComplete)
        ("_headerFooterScript", _headerFooterScript)("_objectiveScript", _objectiveScript)
        ("_pauseScript", _pauseScript)("weaponList", weaponList)("inputControlHandler", inputControlHandler)
        ("playerControllerScript", playerControllerScript)("qorvanFPSMain", qorvanFPSMain)
        ("walkControls", walkControls)("nativeObjectReference", nativeObjectReference)("cameras", cameras)
        ("chapters", chapters)("animalPacks", animalPacks)("_daySkyBox", _daySkyBox)("_nightSkyBox", _nightSkyBox)
        ("_currentLevelScript", _currentLevelScript)("DeathCam", DeathCam)("Weapons", Weapons)
        ("waypoints", waypoints)("isLevelEnd", isLevelEnd)("log", log)("counter", counter, Platform::Range::AtLeast(0))
        ("killcountnum", killcountnum, Platform::Range::AtLeast(0));
    binder.Operation("SetGunAndItsSpecs", this, &GamePlayManager::SetGunAndItsSpecs)
        .Operation("TurnOnIndicators", this, &GamePlayManager::TurnOnIndicators)
        .Operation("TurnOnAnimals", this, &GamePlayManager::TurnOnAnimals)
        .Operation("CarGunSwitchingBtn", this, &GamePlayManager::CarGunSwitchingBtn)
        .Operation("DelayedFadeInOut", this, &GamePlayManager::DelayedFadeInOut)
        .Operation("LoadNextlevel", this, &GamePlayManager::LoadNextlevel)
        .Operation("QorvanAnimalDamage_onDie", this, &GamePlayManager::QorvanAnimalDamage_onDie)
        .Operation("OnPlayerDeath_AK", this, &GamePlayManager::OnPlayerDeath_AK)
        .Operation("OnTimeFinished", this, &GamePlayManager::OnTimeFinished)
        .Operation("JeepDestoyed", this, &GamePlayManager::JeepDestoyed)
        .Operation("DroneDestroyed", this, &GamePlayManager::DroneDestroyed)
        .Operation("SimpleVehicle_OnHunterCarDestination", this,
                   &GamePlayManager::SimpleVehicle_OnHunterCarDestination)
        .Operation("WatchVideoToSkipLevel", this, &GamePlayManager::WatchVideoToSkipLevel)
        .Operation("OnPersonDied", this, &GamePlayManager::OnPersonDied)
        .Operation("OnEnemyCarAccident", this, &GamePlayManager::OnEnemyCarAccident)
        .Operation("OnCharacterDied", this, &GamePlayManager::OnCharacterDied);
}

// ---- set-up, when the hub is created ----

void GamePlayManager::Awake() {
    instance = this;
    RegisterAsTimerHost();
    // Both callbacks read _currentLevelScript when they are called, not now, so they may be
    // installed before SetUpLevel has chosen the level. Until then they answer nullptr and an
    // empty list.
    Platform::DriverHooks::Current().SetLevel(
        *this, {[this]() -> GameObject* {
                    LevelScript* level = _currentLevelScript.Get();
                    return level ? &level->gameObject() : nullptr;
                },
                [this] {
                    std::vector<GameObject*> animals;
                    if (LevelScript* level = _currentLevelScript.Get())
                        for (const auto& animal : level->_animals)
                            if (GameObject* object = animal.Get()) animals.push_back(object);
                    return animals;
                }});
    SetUpLevel();
}

void GamePlayManager::SetUpLevel() {
    SetFarClip(SessionManager::currentChapterNumber == 1 ? 600.0f : 250.0f);
    ChapterScript* chapter = CurrentChapter();
    _currentLevelScript = chapter ? chapter->LevelScriptAt(SessionManager::currentLevelNumber) : nullptr;
    LevelScript* level = _currentLevelScript.Get();
    if (!level || !level->levelData) {
        Platform::Log::Warn("GamePlayManager: chapter " + std::to_string(SessionManager::currentChapterNumber) +
                            " has no level " + std::to_string(SessionManager::currentLevelNumber) +
                            " with a level record; the level is not set up");
        return;
    }
    SetActive(level->environmentObject, true);
    AddLevelWaypoints(*level);
    if (chapter->isFreeMode) PickFreeModeWeather();
    if (WeatherManager* weather = WeatherManager::instance) weather->SetWeather(level->levelData->weatherType);
    else Platform::Log::Write("GamePlayManager: no weather manager, weather skipped");
    SingleSceneTemplate::EconomyManager::loadGameEconomy();
    PlacePlayer();
    if (Platform::PlayerController* player = playerControllerScript.Get()) SetActive(player->weaponCamera, false);
    ShowObjectiveScreen();
    SetGunAndItsSpecs();
    SendStartEvent();
}

void GamePlayManager::AddLevelWaypoints(const LevelScript& level) {
    const Platform::Transform* holder = level.transform().Find("Waypoints");
    if (!holder) return;
    for (Platform::Transform* waypoint : holder->children()) waypoints.push_back(waypoint);
}

Platform::Camera* GamePlayManager::PlayerCamera() const {
    if (!playerCamera_) {
        GameObject* rig = qorvanFPSMain.Get();
        const CameraControl* control = rig ? rig->GetComponentInChildren<CameraControl>(true) : nullptr;
        playerCamera_ = control ? control->GetComponent<Platform::Camera>() : nullptr;
    }
    return playerCamera_.Get();
}

void GamePlayManager::SetFarClip(float distance) const {
    if (Platform::Camera* camera = Platform::Camera::main()) camera->farClipPlane = distance;
}

void GamePlayManager::PickFreeModeWeather() const {
    // The upper bound is exclusive, as the pick of an animal pack in CountKill also relies on, so
    // draw is 0 to 9. The remainder 0 comes from 0, 3, 6 and 9, which gives Rainfall four chances
    // in ten and the other two three each. A draw of 7 leaves 1 and picks RainfallAndThunderstorm.
    const int draw = Platform::Random::Range(0, 10);
    static constexpr std::array<WeatherType, 3> byRemainder = {WeatherType::Rainfall, WeatherType::RainfallAndThunderstorm,
                                                               WeatherType::Thunderstorm};
    // Changes the level record itself, so later readers of weatherType see the drawn weather. The
    // caller must have checked the level and its record.
    _currentLevelScript->levelData->weatherType = byRemainder[static_cast<std::size_t>(draw % 3)];
}

void GamePlayManager::PlacePlayer() const {
    GameObject* rig = qorvanFPSMain.Get();
    Platform::Transform* spawn = _currentLevelScript->playerSpawn.Get();
    // The rig moves only when both it and the spawn point exist; otherwise it keeps its place in
    // the scene.
    if (rig && spawn) rig->transform().SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void GamePlayManager::ShowObjectiveScreen() const {
    if (ObjectiveScreen* objective = _objectiveScript.Get()) {
        ObjectiveScreenModel model(*_currentLevelScript->levelData);
        model.freeHunt = IsFreeMode();
        model.headshotTargets = HeadshotTargets(*_currentLevelScript);
        objective->dataModel(model);
        objective->gameObject().SetActive(true);
    }
    SetActive(_headerFooterScript, true);
}

int GamePlayManager::HeadshotTargets(const LevelScript& level) {
    int count = 0;
    for (const auto& animal : level._animals)
        if (const GameObject* object = animal.Get())
            if (const auto* behaviour = object->GetComponent<AnimalBehaviour>(); behaviour && behaviour->HeadshotKill) ++count;
    return count;
}

void GamePlayManager::SetGunAndItsSpecs() {
    const int weapon = SessionManager::currentSelectedGunIndex;
    if (Platform::WeaponList* list = weaponList.Get()) list->firstWeapon = weapon;
    // Weapon numbers start at 1. A number outside 1 to 5 has been passed to the weapon list by
    // now, but leaves the slider maximum unchanged.
    if (weapon < 1 || weapon > static_cast<int>(sliderMaximumByWeapon.size())) return;
    GamePlayUIManager* hud = _gamePlayUIManager.Get();
    auto* slider = hud ? dynamic_cast<QuillCustomeSlider::SliderController*>(hud->_sliderController.Get()) : nullptr;
    // The table is 0-based, so weapon 3 reads entry 2 and gets a maximum of 10.
    if (slider) slider->sliderXFactorValue = sliderMaximumByWeapon[static_cast<std::size_t>(weapon - 1)];
}

void GamePlayManager::SendStartEvent() {
    // The name joins the mode name, "Started_" and the 1-based level number: level 0 ends in
    // "Started_1". The text also stays in the bound field log.
    log = ModeName() + "Started_" + std::to_string(ShownLevelNumber());
    CustomAnalytics::logDesignEvent(log);
}

// ---- enabling and disabling ----

void GamePlayManager::OnEnable() {
    Subscribe();
    ShowNormalBanner(gameplayBanner);
}

void GamePlayManager::OnDisable() {
    Unsubscribe();
    // Free mode has no kill target and CountKill never completes it, so its result is reported
    // here, when the hub is disabled.
    if (IsFreeMode()) SendKillBucketEvent();
    ShowNormalBanner(leavingBanner);
}

void GamePlayManager::OnDestroy() { Unregister(); }

void GamePlayManager::Unregister() {
    // Clears the pointer only while it still refers to this hub. If a newer hub has registered
    // itself in Awake, destroying the old one must not wipe out the new registration.
    if (instance == this) instance = nullptr;
}

void GamePlayManager::Subscribe() {
    auto listen = [this](auto& event, auto handler) {
        subscriptions_.emplace_back(event, event.Add(std::move(handler)));
    };
    listen(Platform::PlayerController::onPlayerHit, [this](float value) { OnPlayerHit(value); });
    // Shot dead by armed NPCs: the failure of a player killed, as by an animal.
    listen(Platform::PlayerController::onPlayerDeath, [this] { OnPlayerDeath_AK(nullptr); });
    listen(GamePlayUIManager::OnButtonDown, [this](GameObject* obj) { OnButtonDown(obj); });
    listen(GamePlayUIManager::OnButtonUp, [this](GameObject* obj) { OnButtonUp(obj); });
    listen(GamePlayUIManager::OnPauseBtnEvent, [this] { OnPauseButton(); });
    listen(LevelCompleteFail::OnLevelEndBtnEvent, [this](GameObject* btn) { OnLevelEndButtonClick(btn); });
    listen(ObjectiveScreen::onOBJbuttonclick, [this](GameObject* btn) { OnObjectiveButtonClick(btn); });
    listen(PauseScrene::onPausebuttonclick, [this](GameObject* btn) { OnPauseScreenButtonClick(btn); });
    listen(PauseScrene::onPauseBackKey, [this] {
        SoundManager::PlayFX(FX::ButtonClick);
        ResumeFromPause();
    });
    listen(ObjectiveScreen::onOBJbackKey, [this] { LeaveObjectiveForLevelList(); });
    listen(WeaponBehavior::onBulletsUpdate, [this](int total, int left) { OnBulletsUpdate(total, left); });
    listen(WeaponBehavior::onFireOneShot, [this] { OnFireOneShot(); });
    listen(WeaponBehavior::OnFirstShotMissed, [this] { OnFirstShotMissed(); });
    listen(WeaponBehavior::BulletTimeEffect,
           [this](Platform::ImpactEffects* effects, WeaponBehavior* weapon, const Platform::RaycastHit& hit,
                  GameObject* bullet, float damage, const Platform::Vector3& direction, const Platform::Vector3& from,
                  Platform::Transform* attacker, bool isPlayer, bool isExplosion) {
               return bulletTime_.Request(effects, weapon, hit, bullet, damage, direction, from, attacker, isPlayer,
                                          isExplosion);
           });
    listen(QuillCustomeSlider::SliderController::OnUpdateXFactor, [this](std::string str) { OnUpdateXFactor(str); });
    listen(AnimalBehaviour::OnAnimalEscaped, [this](GameObject* animal) { OnAnimalEscaped(animal); });
    listen(Platform::CharacterDamage::OnCharacterDeath, [this](GameObject* person) {
        if (person && SetOffHisBomb(*person)) OnBombCarrierBlewUp();
        else OnPersonDied();
    });
    listen(BurstTire::OnEnemyCarAccident, [this] { OnEnemyCarAccident(); });
    listen(ExplosiveObject::OnDetroyAllVehicles, [this] { JeepDestoyed(); });
    listen(ExplosiveObject::OnDroneDestroyed, [this] { DroneDestroyed(); });
    listen(LaserScope::OnCharacterDied, [this] { OnCharacterDied(); });
}

// The handlers capture this, so they have to be gone before the hub is; OnDisable sees to that.
void GamePlayManager::Unsubscribe() { subscriptions_.clear(); }

std::string GamePlayManager::AnimalsKilledEventName(int killCount) {
    // Each bucket is named by the upper end it stays below.
    static constexpr std::array<int, 19> bounds = {10,  20,  30,  40,  50,  75,   100,  150,  200, 250,
                                                   300, 400, 500, 600, 750, 900, 1200, 1500, 2000};
    // The first bound above the count wins, so the table must stay in ascending order. A count of
    // 9 gives "AnimalsKilled_10", 10 gives "AnimalsKilled_20", and 2000 passes every bound and
    // gets the open-ended name.
    for (int bound : bounds)
        if (killCount < bound) return "AnimalsKilled_" + std::to_string(bound);
    return "AnimalsKilled_2000+";
}

void GamePlayManager::SendKillBucketEvent() const {
    if (LevelScript* level = _currentLevelScript.Get())
        CustomAnalytics::logDesignEvent(AnimalsKilledEventName(level->killCount));
}

// ---- scene start, the first frame ----

void GamePlayManager::Start() {
    LevelScript* level = _currentLevelScript.Get();
    // Without a level there is nothing to light or attach, and the HUD refresh is not started
    // either.
    if (!level) return;
    level->gameObject().SetActive(true);
    if (level->isMovingVehicle) {
        // On a moving vehicle the player is carried, so the walking controls and the static
        // surroundings are switched off before the attachment starts.
        SetActive(walkControls, false);
        SetActive(level->StaticEnvironment, false);
    }
    SetLighting();
    if (level->isMovingVehicle) StartRoutine(AttachPlayerToVehicle(), "AttachPlayerToVehicle");
    StartRoutine(RefreshHudAfterStart(), "RefreshHud");
}

void GamePlayManager::SetLighting() const {
    // Dereferences the level without a test; Start has checked it before calling.
    const LevelScript& level = *_currentLevelScript;
    Platform::RenderSettings& settings = Platform::RenderSettings::Current();
    if (level.isDay) {
        settings.skybox = _daySkyBox;
        settings.ambientLight = dayAmbient;
        // Returns before the fog is touched: only a night level on a moving vehicle sets fog
        // colour and density.
        return;
    }
    settings.skybox = _nightSkyBox;
    settings.ambientLight = nightAmbient;
    if (level.isMovingVehicle) {
        settings.fogColor = vehicleNightFog;
        settings.fogDensity = vehicleNightFogDensity;
    }
}

Platform::Routine GamePlayManager::AttachPlayerToVehicle() {
    co_await Platform::WaitForSeconds(vehicleAttachDelay);
    // The level and its vehicle are looked up after the wait, so whatever was removed in the
    // meantime is noticed here.
    LevelScript* level = _currentLevelScript.Get();
    GameObject* vehicle = level ? level->Vehicle.Get() : nullptr;
    if (!vehicle) co_return;
    if (Platform::PlayerController* player = playerControllerScript.Get())
        player->transform().SetParent(&vehicle->transform());
    // It is the parent of the first camera that moves under the vehicle, not the camera itself, so
    // the camera keeps its place within its holder. A camera without a parent is left alone.
    if (!cameras.empty())
        if (Platform::Camera* camera = cameras[0].Get())
            if (Platform::Transform* holder = camera->transform().parent())
                holder->SetParent(&vehicle->transform());
}

Platform::Routine GamePlayManager::RefreshHudAfterStart() {
    co_await Platform::WaitForSeconds(hudRefreshDelay);
    RefreshHud();
}

GameObject* GamePlayManager::CurrentWeaponObject() const {
    // The hub's own list comes first. The player's list is asked when the hub has none, and also
    // when the hub's list has no current weapon.
    if (Platform::WeaponList* list = weaponList.Get())
        if (GameObject* weapon = list->CurrentWeaponObject()) return weapon;
    Platform::PlayerController* player = playerControllerScript.Get();
    Platform::WeaponList* own = player ? player->weaponList.Get() : nullptr;
    return own ? own->CurrentWeaponObject() : nullptr;
}

void GamePlayManager::RefreshHud() const {
    GamePlayUIManager* hud = _gamePlayUIManager.Get();
    GameObject* weaponObject = CurrentWeaponObject();
    WeaponBehavior* weapon = weaponObject ? weaponObject->GetComponent<WeaponBehavior>() : nullptr;
    if (hud && weapon) hud->updateRemainingBullets(weapon->bulletsPerClip, weapon->bulletsLeft);
    // Runs even when no weapon was found, so the kill text does not depend on the ammunition
    // display.
    RefreshKillText();
}

// A reserve below the free hunt's is topped up; a larger one (within the rifle's maximum) is kept.
void GamePlayManager::RefillFreeHuntReserve() const {
    GameObject* weaponObject = CurrentWeaponObject();
    WeaponBehavior* weapon = weaponObject ? weaponObject->GetComponent<WeaponBehavior>() : nullptr;
    if (weapon) weapon->ammo = std::max(weapon->ammo, std::min(freeHuntReserve, weapon->maxAmmo));
}

// ---- start of play ----

void GamePlayManager::OnObjectiveButtonClick(GameObject* btn) {
    SoundManager::PlayFX(FX::ButtonClick);
    if (!btn || !btn->CompareTag(Constants::TAG_BTN_OBJECTIVE_START)) return;
    OnStartGamePlay.Raise();
    Statistics::LevelStarted();
    SetActive(_objectiveScript, false);
    SetActive(_headerFooterScript, false);
    SetActive(_gamePlayUIManager, true);
    if (Platform::PlayerController* player = playerControllerScript.Get()) SetActive(player->weaponCamera, true);
    LevelScript* level = _currentLevelScript.Get();
    if (!level) return;
    level->startGame();
    if (IsFreeMode()) RefillFreeHuntReserve();
    if (level->levelData && level->levelData->HasCountdown())
        if (GamePlayUIManager* hud = _gamePlayUIManager.Get()) SetActive(hud->timer, true);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
}

// ---- play ----

std::string GamePlayManager::KillText() const {
    const LevelScript* level = _currentLevelScript.Get();
    if (!level) return "0";
    // Three kills of five read "3/5". Free mode shows the bare count, and so does a level without
    // a record.
    std::string text = std::to_string(level->killCount);
    if (!IsFreeMode() && level->levelData) text += "/" + std::to_string(level->levelData->totalKillCount);
    return text;
}

void GamePlayManager::RefreshKillText() const {
    if (GamePlayUIManager* hud = _gamePlayUIManager.Get()) hud->UpdateText("Kills", KillText());
}

void GamePlayManager::OnFireOneShot() {
    // Free mode raises no alarm, so no routine is started for it.
    if (IsFreeMode()) return;
    StartRoutine(AlarmAfterShot(), "AlarmAfterShot");
}

Platform::Routine GamePlayManager::AlarmAfterShot() {
    co_await Platform::WaitForSeconds(alarmDelay);
    // Fetches the level after the delay instead of holding a pointer across the wait.
    if (LevelScript* level = _currentLevelScript.Get()) level->alertAllcharacters();
}

void GamePlayManager::OnFirstShotMissed() {
    SoundManager::PlayFX(FX::Alert);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Pause);
    // Stays 0 if the sound manager, the source or the clip is missing; the music is then resumed
    // after a wait of zero seconds.
    double alertLength = 0;
    if (SoundManager* sounds = SoundManager::Instance)
        if (Platform::AudioSource* alert = sounds->alert.Get())
            if (auto clip = alert->clip()) alertLength = clip->length();
    StartRoutine(UnPauseMusicAfterAlert(alertLength), "UnPauseMusic");
    LevelScript* level = _currentLevelScript.Get();
    if (level && level->isHostageLevel) {
        // On a hostage level the first miss loses the level. Setting the flag here also keeps
        // UnPauseMusicAfterAlert from resuming the music while the fail screen is on its way.
        isLevelEnd = true;
        SetFailHint(LevelFailHintEnum::WASTED_BULLET);
        StartLevelEnd(1.5f, false);
    }
}

Platform::Routine GamePlayManager::UnPauseMusicAfterAlert(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    // Once an ending has begun the music stays paused until ShowEndScreen stops it.
    if (!isLevelEnd) SoundManager::SetMusic(Music::GamePlay, MusicState::UnPause);
}

void GamePlayManager::OnBulletsUpdate(int totalBullets, int bulletsLeft) {
    if (GamePlayUIManager* hud = _gamePlayUIManager.Get()) hud->updateRemainingBullets(totalBullets, bulletsLeft);
}

void GamePlayManager::OnUpdateXFactor(const std::string& str) {
    if (GamePlayUIManager* hud = _gamePlayUIManager.Get()) hud->UpdateText("ZoomFactor", str);
}

void GamePlayManager::OnPlayerHit(float value) {
    GamePlayUIManager* hud = _gamePlayUIManager.Get();
    if (!hud) return;
    hud->UpdateHealthFiller(value);
    // The value is the player's remaining health: at 0 or below the blood picture comes up as
    // well.
    if (value <= 0) SetActive(hud->bloodImage, true);
}

void GamePlayManager::OnButtonDown(GameObject* obj) {
    if (InputControl* input = inputControlHandler.Get()) input->ButtonDown(obj);
}

void GamePlayManager::OnButtonUp(GameObject* obj) {
    if (InputControl* input = inputControlHandler.Get()) input->ButtonUp(obj);
}

// ---- kill counting and the free-hunt ad offer ----

bool GamePlayManager::CountKill() {
    LevelScript* level = _currentLevelScript.Get();
    if (!level) return false;
    level->killCount += 1;
    StartRoutine(AdOfferAfterKill(), "AdOffer");
    RefreshKillText();
    if (!IsFreeMode()) return level->levelData && level->killCount >= level->levelData->totalKillCount;
    if (level->_animals.empty() && !animalPacks.empty()) {
        const int pick = Platform::Random::Range(0, static_cast<int>(animalPacks.size()));
        if (GameObject* pack = animalPacks[static_cast<std::size_t>(pick)].Get()) Platform::Instantiate(*pack);
        RefillFreeHuntReserve();
    }
    return false;
}

Platform::Routine GamePlayManager::AdOfferAfterKill() {
    co_await Platform::WaitForSecondsRealtime(adOfferDelay);
    // As long as counter is not 1, the step is 5 and the first offer falls on a kill count
    // divisible by 5. Showing the offer sets counter to 1, and the next kill raises the step from
    // 5 to 12.
    if (counter == 1) killcountnum += 7;
    else killcountnum = 5;
    if (IsFreeMode()) ShowFreeModeAdOffer();
}

void GamePlayManager::ShowFreeModeAdOffer() {
    LevelScript* level = _currentLevelScript.Get();
    // The test for zero must stand before the remainder, since dividing by a zero killcountnum is
    // undefined.
    if (!level || killcountnum == 0 || level->killCount % killcountnum != 0) return;
    counter = 1;
    SetActive(adTimerObject, true);
}

// ---- pause ----

void GamePlayManager::OnPauseButton() {
    ShowRectangleBanner();
    SetActive(HudCanvas, false);
    CustomAnalytics::logDesignEvent("LevelPauseChapter_" + ModeName() + "_" + std::to_string(ShownLevelNumber()));
    SoundManager::PlayFX(FX::ButtonClick);
    // Stops game time, so waits such as the alarm delay or the level-end delay stand still until
    // play resumes. Real-time waits go on.
    Platform::Time::SetTimeScale(0);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Pause);
    if (PauseScrene* pause = _pauseScript.Get()) {
        const LevelScript* level = _currentLevelScript.Get();
        // The objective text is set before the pause screen is activated.
        if (Platform::Text* text = pause->gpText.Get(); text && level && level->levelData)
            text->SetText(level->levelData->objectiveString);
        pause->gameObject().SetActive(true);
    }
    ShowRectangleBanner();
}

void GamePlayManager::OnPauseScreenButtonClick(GameObject* btn) {
    SoundManager::PlayFX(FX::ButtonClick);
    if (!btn) return;
    // The tag decides: resume undoes the pause, while home and restart both leave the scene. A
    // button with another tag only makes the click sound.
    if (btn->CompareTag(Constants::TAG_BTN_PAUSE_RESUME)) ResumeFromPause();
    else if (btn->CompareTag(Constants::TAG_BTN_PAUSE_HOME)) LeaveFromPause(false);
    else if (btn->CompareTag(Constants::TAG_BTN_PAUSE_RESTART)) LeaveFromPause(true);
}

void GamePlayManager::ResumeFromPause() {
    // The counterpart of OnPauseButton: time, HUD, banner and music go back to their state of
    // play. The music continues with UnPause, where the start of play uses Play.
    Platform::Time::SetTimeScale(1);
    SetActive(_pauseScript, false);
    SetActive(HudCanvas, true);
    ShowNormalBanner(gameplayBanner);
    SoundManager::SetMusic(Music::GamePlay, MusicState::UnPause);
}

void GamePlayManager::LeaveFromPause(bool restart) {
    // LEVEL_END belongs to the session, not to this hub, and so outlives the scene. Left at true,
    // it would make LevelEndCR in the next level return without showing an end screen.
    SessionManager::LEVEL_END = false;
    if (restart) {
        CustomAnalytics::logDesignEvent("LevelRestartedChapter_" + ModeName() + "_" +
                                        std::to_string(ShownLevelNumber()));
        SessionManager::loadingSceneIndex = SceneNameEnum::GamePlayScene;
    } else {
        SessionManager::screenNo = 0;
        SessionManager::shouldEnableLevelSelection = false;
        SessionManager::loadingSceneIndex = SceneNameEnum::MenuScene;
    }
    LoadLoadingScene(false);
    // The kills of an unfinished level are added to the total here. Once an ending has begun, this
    // path adds nothing.
    if (!isLevelEnd)
        if (LevelScript* level = _currentLevelScript.Get()) AddToTotalKills(level->killCount);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
}

void GamePlayManager::LeaveObjectiveForLevelList() {
    SoundManager::PlayFX(FX::ButtonClick);
    SessionManager::screenNo = 1;  // the chapter's level list
    SessionManager::shouldEnableLevelSelection = true;
    SessionManager::loadingSceneIndex = SceneNameEnum::MenuScene;
    LoadLoadingScene(false);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
}

// ---- car and gun ----

void GamePlayManager::CarGunSwitchingBtn() {
    // Converting is true while the car is in use, so each press runs the branch that leads to the
    // other state.
    if (!Converting) {
        SetActive(FpsCamera, false);
        SetActive(DrivingCanvas, true);
        if (GameObject* car = Car.Get()) {
            // The car appears beside the SniperLookAt point: from (50, 0, 20) it goes to (40, 3,
            // 20). Without that point the offset is taken from the world origin.
            const Platform::Vector3 at =
                (SniperLookAt ? SniperLookAt->position() : Platform::Vector3{0, 0, 0}) + Platform::Vector3{-10, 3, 0};
            const float yaw = FpsCamera ? FpsCamera->transform().eulerAngles().y : 0.0f;
            car->transform().SetPositionAndRotation(at, Platform::Quaternions::FromEuler({0, yaw, 0}));
        }
        SetActive(Car, true);
        SetActive(DrivingCamera, true);
        Converting = true;
        SetActive(GamePlayUi, false);
        return;
    }
    SetActive(DrivingCamera, false);
    // The body is moved to the car's CarLookAt point before the first-person view returns, so the
    // player gets out where the car stopped. Only the yaw is taken over, which keeps the body
    // upright on a slope.
    if (GameObject* body = PlayerBodyObj.Get(); body && CarLookAt)
        body->transform().SetPositionAndRotation(CarLookAt->position(),
                                                 Platform::Quaternions::FromEuler({0, CarLookAt->eulerAngles().y, 0}));
    SetActive(Car, false);
    SetActive(GamePlayUi, true);
    SetActive(DrivingCanvas, false);
    SetActive(FpsCamera, true);
    Converting = false;
}

void GamePlayManager::DelayedFadeInOut() {
    SetActive(FadeInOut, true);
    StartRoutine(HideFadeAfter(fadeDuration), "FadeInOut");
}

Platform::Routine GamePlayManager::HideFadeAfter(double seconds) {
    // Waits in real time, so the fade ends after 1.6 seconds even if the game is slowed or paused.
    co_await Platform::WaitForSecondsRealtime(seconds);
    SetActive(FadeInOut, false);
}

void GamePlayManager::TurnOnIndicators() {
    ChapterScript* chapter = CurrentChapter();
    // Chapters that do not use the indicators are left untouched, and their animals stay visible.
    if (!chapter || !chapter->isPlayerIndicator) return;
    for (const auto& indicator : PlayerInidicators) SetActive(indicator, true);
    // The animals are hidden while the indicators show; TurnOnAnimals brings them back, but does
    // not switch the indicators off.
    if (LevelScript* level = _currentLevelScript.Get())
        for (const auto& animal : level->_animals) SetActive(animal, false);
}

void GamePlayManager::TurnOnAnimals() {
    if (LevelScript* level = _currentLevelScript.Get())
        for (const auto& animal : level->_animals) SetActive(animal, true);
}

// ---- queries ----

ChapterScript* GamePlayManager::CurrentChapter() const {
    const int chapter = SessionManager::currentChapterNumber;
    // A chapter number outside the list gives nullptr. IsFreeMode then answers false and ModeName
    // an empty string, so callers need no test of their own.
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return nullptr;
    return chapters[static_cast<std::size_t>(chapter)].Get();
}

LevelScript* GamePlayManager::CurrentLevelScript() const { return _currentLevelScript.Get(); }
GameObject* GamePlayManager::Joystick() const { return joystick.Get(); }

bool GamePlayManager::IsFreeMode() const {
    const ChapterScript* chapter = CurrentChapter();
    return chapter && chapter->isFreeMode;
}

std::string GamePlayManager::ModeName() const {
    const ChapterScript* chapter = CurrentChapter();
    return chapter ? chapter->ModeName : std::string();
}

// The session counts levels from 0, players and event names from 1: stored level 0 is shown as 1.
int GamePlayManager::ShownLevelNumber() { return SessionManager::currentLevelNumber + 1; }

// ---- level-end decisions ----

void GamePlayManager::QorvanAnimalDamage_onDie(GameObject* animalObj) {
    LevelScript* level = _currentLevelScript.Get();
    if (!animalObj || !level) return;
    std::erase(level->_animals, Platform::Ref<GameObject>(animalObj));
    const std::optional<AnimalTraits> animal = AnimalTraits::Of(*animalObj);
    if (!animal) return;
    const QorvanAnimalDamage* damage = animalObj->GetComponent<QorvanAnimalDamage>();
    if (animal->type == AnimalTypeEnum::OTHER) {
        if (!isLevelEnd) {
            SetFailHint(LevelFailHintEnum::OTHER_ANIMAL);
            StartLevelEnd(3, false);
        }
        return;
    }
    if (animal->type != AnimalTypeEnum::TARGET) return;
    if (onWrongEnemyKilled.HasHandlers() && onWrongEnemyKilled.Raise(animalObj).value_or(false)) {
        if (!isLevelEnd) {
            SetFailHint(LevelFailHintEnum::WRONG_GUY);
            StartLevelEnd(3, false);
        }
        return;
    }
    if (!animal->HeadshotKill) {
        if (LevelHostage* hostage = HostageOf(*level)) hostage->AlertHostage();
        if (CountKill()) StartLevelEnd(4, true);
        return;
    }
    if (damage && damage->hitHeadShot && CountKill()) {
        StartLevelEnd(4, true);
        return;
    }
    if (level->_animals.empty() && !isLevelEnd) {
        SetFailHint(LevelFailHintEnum::HEADSHOT);
        StartLevelEnd(3, false);
    }
}

void GamePlayManager::OnAnimalEscaped(GameObject* animal) {
    if (isLevelEnd) return;
    isLevelEnd = true;
    const std::optional<AnimalTraits> behaviour = animal ? AnimalTraits::Of(*animal) : std::nullopt;
    SetFailHint(behaviour && behaviour->isAlerted ? LevelFailHintEnum::ANIMAL_ESCAPED : LevelFailHintEnum::WORK_DONE);
    StartLevelEnd(3, false);
}

void GamePlayManager::OnPersonDied() {
    const LevelScript* level = _currentLevelScript.Get();
    const LevelHostage* hostage = level ? HostageOf(*level) : nullptr;
    // Killing a person while the hostage still lives starts a failure after 1.5 seconds. The kill
    // is counted below all the same, but a completion would take 3 seconds, so the failure shows
    // first and LEVEL_END stops the other.
    if (hostage && hostage->HostageAlive()) {
        SetFailHint(LevelFailHintEnum::RESCUE_HOSTAGE_FIRST);
        StartLevelEnd(1.5f, false);
    }
    if (CountKill() && !isLevelEnd) {
        isLevelEnd = true;
        StartLevelEnd(3, true);
    }
}

void GamePlayManager::OnBombCarrierBlewUp() {
    // The bomb went off in the crowd: a headshot was the only way to stop him.
    if (isLevelEnd) return;
    isLevelEnd = true;
    SetFailHint(LevelFailHintEnum::HEADSHOT);
    StartLevelEnd(3, false);
}

void GamePlayManager::JeepDestoyed() {
    // A destroyed vehicle counts as one kill towards the goal, whereas OnEnemyCarAccident
    // completes the level without looking at the count.
    if (CountKill()) StartLevelEnd(3, true);
}

void GamePlayManager::DroneDestroyed() {
    if (CountKill()) StartLevelEnd(3, true);
}

void GamePlayManager::OnEnemyCarAccident() {
    if (isLevelEnd) return;
    // Set at once, so that a second event arriving in the same frame is already turned away by the
    // guard above.
    isLevelEnd = true;
    StartLevelEnd(3, true);
}

void GamePlayManager::SimpleVehicle_OnHunterCarDestination() {
    if (isLevelEnd) return;
    isLevelEnd = true;
    SetFailHint(LevelFailHintEnum::HUNTER_CAME_BACK);
    StartLevelEnd(3, false);
}

void GamePlayManager::OnTimeFinished() {
    if (isLevelEnd) return;
    isLevelEnd = true;
    // Passes its own wording, where the other failures choose a LevelFailHintEnum value.
    SetFailHintText("TOO SLOW! HURRY UP NEXT TIME");
    StartLevelEnd(3, false);
}

void GamePlayManager::OnCharacterDied() {
    if (isLevelEnd) return;
    isLevelEnd = true;
    SetFailHint(LevelFailHintEnum::SNIPER_DEATH);
    // Shows the laser variant, in which the view itself deals the damage that kills the player.
    ShowPlayerDeathView(true);
    StartLevelEnd(2, false);
}

void GamePlayManager::OnPlayerDeath_AK(GameObject* animal) {
    if (AnimalBehaviour* behaviour = animal ? animal->GetComponent<AnimalBehaviour>() : nullptr) {
        if (Platform::PathMover* mover = behaviour->_spMove.Get()) mover->Stop();
        behaviour->playAnimation(AnimalAnimEnum::Attack);
    } else if (AdvancedAnimalBehaviour* roaming = animal ? animal->GetComponent<AdvancedAnimalBehaviour>() : nullptr) {
        if (Platform::NavMeshAgent* agent = roaming->navAgent.Get()) agent->Stop();
        roaming->playAnimation(AnimalAnimEnum::Attack);
    }
    if (isLevelEnd) return;
    isLevelEnd = true;
    SetFailHint(LevelFailHintEnum::PLAYER_DEATH);
    ShowPlayerDeathView(false);
    StartLevelEnd(2, false);
}

void GamePlayManager::ShowPlayerDeathView(bool fromLaser) {
    GamePlayUIManager* hud = _gamePlayUIManager.Get();
    SoundManager::PlayFX(FX::GlassBreak);
    if (fromLaser && hud) SetActive(hud->mirrorImage, true);
    // Switches off the second camera of the list. A scene with fewer than two cameras skips this
    // step.
    if (cameras.size() > 1)
        if (Platform::Camera* camera = cameras[1].Get()) camera->SetEnabled(false);
    // After a laser hit the player has not yet taken damage, so it is dealt here. OnCharacterDied
    // has set isLevelEnd beforehand, so a death report caused by this damage would go no further
    // than the guard in OnPlayerDeath_AK.
    if (fromLaser)
        if (Platform::PlayerController* player = playerControllerScript.Get())
            player->ApplyDamage(playerDeathDamage, nullptr, false);
    HideScopeOverlay();
    if (hud) {
        if (!fromLaser) SetActive(hud->mirrorImage, true);
        SetActive(hud->bloodImage, true);
    }
    SetActive(DeathCam, true);
    // Gun numbers start at 1 and Weapons at 0: gun 1 shows Weapons[0]. Gun 0 gives -1 and is
    // skipped, like a number beyond the list.
    const int model = SessionManager::currentSelectedGunIndex - 1;
    if (model >= 0 && static_cast<std::size_t>(model) < Weapons.size()) SetActive(Weapons[static_cast<std::size_t>(model)], true);
    Platform::Device::Vibrate();
}

void GamePlayManager::HideScopeOverlay() const {
    GameObject* weapon = CurrentWeaponObject();
    WeaponBehaviourExtention* zoom = weapon ? weapon->GetComponent<WeaponBehaviourExtention>() : nullptr;
    if (zoom) SetActive(zoom->zoomScopeImage, false);
}

void GamePlayManager::SetFailHint(LevelFailHintEnum hint) {
    // The hint goes to the fail screen right away, although ShowEndScreen activates that screen
    // only after the delay.
    if (LevelCompleteFail* fail = _levelFailScript.Get()) fail->ShowFailHint(hint);
}

void GamePlayManager::SetFailHintText(const std::string& text) {
    // The string_view selects the overload that takes plain text instead of a hint value.
    if (LevelCompleteFail* fail = _levelFailScript.Get()) fail->ShowFailHint(std::string_view(text));
}

// ---- the level-end sequence ----

void GamePlayManager::StartLevelEnd(float delay, bool isLevelComplete) {
    // May be called while another sequence is waiting: the one with the shorter remaining delay
    // shows its screen.
    StartRoutine(LevelEndCR(delay, isLevelComplete), "LevelEndCR");
}

Platform::Routine GamePlayManager::LevelEndCR(float delay, bool isLevelComplete) {
    isLevelEnd = true;
    // Game time, so the delay lasts longer while BulletTimeCamera slows the game, and the end
    // screen does not cut into the finale as early as it would in real time.
    co_await Platform::WaitForSeconds(delay);
    if (SessionManager::LEVEL_END) co_return;  // another sequence has shown its screen
    // Set directly after the test, with no wait between them, so two sequences cannot both pass.
    // With a failure due in 1.5 seconds and a completion in 3, the second one finds it true and
    // returns.
    SessionManager::LEVEL_END = true;
    ShowEndScreen(isLevelComplete);
}

void GamePlayManager::ShowEndScreen(bool isLevelComplete) {
    Statistics::LevelEnded();
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
    SoundManager::StopFX(FX::Alert);
    SessionManager::isSlowMotion = false;
    SetFarClip(1);  // the world is no longer drawn behind the end screen
    ShowRectangleBanner();
    SetActive(_gamePlayUIManager, false);
    const char* suffix = isLevelComplete ? "Completed_" : "_Failed_";
    if (isLevelComplete) {
        SetActive(cameraLevelComplete, true);
        SetActive(_levelCompleteScript, true);
        ShowRectangleBanner();
        if (LevelCompleteFail* complete = _levelCompleteScript.Get()) complete->showLevelComplete();
    } else {
        SetActive(cameraLevelFail, true);
        SetActive(_levelFailScript, true);
        ShowRectangleBanner();
        SoundManager::PlayFX(FX::LevelFail);
    }
    StartRoutine(InterstitialAfter(isLevelComplete ? 3 : 1), "LevelEndAd");
    CustomAnalytics::logDesignEvent(ModeName() + suffix + std::to_string(ShownLevelNumber()));
    StartRoutine(HideLevelAfter(levelHideDelay), "HideLevel");
}

Platform::Routine GamePlayManager::InterstitialAfter(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    AdsUtility::showAd(levelEndInterstitial);
}

Platform::Routine GamePlayManager::HideLevelAfter(double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    if (LevelScript* level = _currentLevelScript.Get()) level->gameObject().SetActive(false);
}

// ---- end-screen buttons and the level skip ----

void GamePlayManager::OnLevelEndButtonClick(GameObject* btn) {
    SoundManager::PlayFX(FX::ButtonClick);
    if (btn && btn->CompareTag(Constants::TAG_BTN_LVLEND_RETRY)) {
        SessionManager::loadingSceneIndex = SceneNameEnum::GamePlayScene;
        CustomAnalytics::logDesignEvent("LevelRestartedChapter_" + ModeName() + "_" +
                                        std::to_string(ShownLevelNumber()));
        // Every recognised button clears this, because the flag survives the scene change and
        // would block the end screen of the next level.
        SessionManager::LEVEL_END = false;
    } else if (btn && btn->CompareTag(Constants::TAG_BTN_LVLEND_HOME)) {
        SessionManager::LEVEL_END = false;
        SessionManager::screenNo = 0;
        SessionManager::shouldEnableLevelSelection = false;
        SessionManager::loadingSceneIndex = SceneNameEnum::MenuScene;
    } else if (btn && btn->CompareTag(Constants::TAG_BTN_LVLEND_NEXT)) {
        SessionManager::LEVEL_END = false;
        SessionManager::screenNo = 1;
        // The press count is kept in the preferences, so it continues across sessions; the first
        // press reads the default 0 and stores 1.
        Platform::Preferences::SetInt(Constants::levelNextPresses,
                                      Platform::Preferences::GetInt(Constants::levelNextPresses, 0) + 1);
        // currentLevelNumber is 0-based: level 3 still takes this branch with screenNo 6, level 4
        // keeps screenNo 1 and enables the level selection.
        if (SessionManager::currentLevelNumber <= nextOpensCardUpTo) {
            SessionManager::screenNo = 6;
            SessionManager::shouldEnableLevelSelection = false;
            if (LevelScript* level = _currentLevelScript.Get()) level->gameObject().SetActive(true);
        } else {
            SessionManager::shouldEnableLevelSelection = true;
        }
        SessionManager::loadingSceneIndex = SceneNameEnum::MenuScene;
    }
    LoadLoadingScene(true);
}

void GamePlayManager::UnlockNextLevel() {
    const std::string key = Constants::LevelsUnlockedKey(SessionManager::currentChapterNumber);
    const int unlocked = Platform::Preferences::GetInt(key, 1);
    // Only the newest unlocked level opens another. With 3 unlocked, level number 2 gives 2 + 1 ==
    // 3 and stores 4; replaying level 0 compares 1 with 3 and changes nothing.
    if (SessionManager::currentLevelNumber + 1 == unlocked) Platform::Preferences::SetInt(key, unlocked + 1);
}

void GamePlayManager::WatchVideoToSkipLevel() {
    // Must run before currentLevelNumber is raised, because it compares that number with the
    // unlocked count.
    UnlockNextLevel();
    // The time scale is global and outlasts the scene, so it is set back to normal before the next
    // level loads.
    Platform::Time::SetTimeScale(1);
    SessionManager::LEVEL_END = false;
    SessionManager::currentLevelNumber += 1;
    SessionManager::loadingSceneIndex = SceneNameEnum::GamePlayScene;
    LoadLoadingScene(true);
}

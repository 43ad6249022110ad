#pragma once
#include <string>
#include <vector>

#include "Gameplay/BulletTimeCamera.h"
#include "Gameplay/Levels/LevelHost.h"
#include "Menus/Session/Constants.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"

class ChapterScript;
class GamePlayUIManager;
class HeaderFooter;
class InputControl;
class LevelCompleteFail;
class LevelScript;
class ObjectiveScreen;
class PauseScrene;

namespace Platform {
class PlayerController;
class WeaponList;
} // namespace Platform

/// The hub of the gameplay scene, one per scene (static instance). When it is created it picks the
/// level the session names out of the chapters, places the player, sets weather and weapon and
/// shows the objective screen. It starts play from the objective screen's start button, alarms the
/// level two seconds after each shot, counts kills, paces the free-hunt ad offer and runs the pause
/// screen. Every decision that ends the level (kills, escapes, deaths, vehicles, the countdown,
/// a wasted bullet) lands here and runs the one level-end sequence: the first sequence whose wait
/// runs out shows its end screen and pays the rewards; any later one does nothing.
class GamePlayManager final : public Platform::Component, public Sniper::LevelHost {
public:
    using GameObjectRef = Platform::Ref<Platform::GameObject>;
    using LevelFailHintEnum = SingleSceneTemplate::Constants::LevelFailHintEnum;

    // ---- scene references, in declaration order ----
    /// Full-screen fade shown for 1.6 s of real time by DelayedFadeInOut.
    GameObjectRef FadeInOut;
    /// Holder of the on-screen navigation markers.
    GameObjectRef MarkerSystem;
    /// Pointers towards the next spawner, shown by TurnOnIndicators.
    std::vector<GameObjectRef> PlayerInidicators;
    /// Where the car is placed when driving starts.
    Platform::Ref<Platform::Transform> SniperLookAt;
    /// Where the player is put back when driving ends.
    Platform::Ref<Platform::Transform> CarLookAt;
    /// Kept for the scene; nothing reads it.
    Platform::Ref<Platform::Transform> CarPlayerKeepr;
    /// The bullet-time death camera.
    GameObjectRef Death_Camera;
    /// Hidden during pause and at the level end.
    GameObjectRef HudCanvas;
    GameObjectRef DrivingCanvas;
    GameObjectRef DrivingCamera;
    GameObjectRef Car;
    /// Sniper-mode interface, hidden while driving.
    GameObjectRef GamePlayUi;
    GameObjectRef FpsCamera;
    /// Moved back to CarLookAt when driving ends.
    GameObjectRef PlayerBodyObj;
    /// Kept for the scene; nothing reads it.
    GameObjectRef WeaponObj;
    /// The player drives (toggled by CarGunSwitchingBtn).
    bool Converting = false;
    Platform::Ref<GamePlayUIManager> _gamePlayUIManager;
    /// Movement joystick (the zoom slider shows it at zoom 0).
    GameObjectRef joystick;
    Platform::Ref<LevelCompleteFail> _levelFailScript;
    Platform::Ref<LevelCompleteFail> _levelCompleteScript;
    /// The timed rewarded-ad offer of free hunting.
    GameObjectRef adTimerObject;
    /// Backdrop cameras of the end screens.
    GameObjectRef cameraLevelFail;
    GameObjectRef cameraLevelComplete;
    Platform::Ref<HeaderFooter> _headerFooterScript;
    Platform::Ref<ObjectiveScreen> _objectiveScript;
    Platform::Ref<PauseScrene> _pauseScript;
    Platform::Ref<Platform::WeaponList> weaponList;
    Platform::Ref<InputControl> inputControlHandler;
    Platform::Ref<Platform::PlayerController> playerControllerScript;
    /// Root of the player rig, placed at the level's spawn point.
    GameObjectRef qorvanFPSMain;
    /// Walking controls, hidden in moving-vehicle levels.
    GameObjectRef walkControls;
    /// Kept for the scene; nothing reads it.
    GameObjectRef nativeObjectReference;
    /// The player's cameras: all off in bullet time; [1] off at the player's death; [0]'s parent
    /// rides the vehicle of a moving-vehicle level.
    std::vector<Platform::Ref<Platform::Camera>> cameras;
    /// Chapter data, indexed by chapter number.
    std::vector<Platform::Ref<ChapterScript>> chapters;
    /// Free hunting: templates of animal packs, one copied at random when the level runs out of animals.
    std::vector<GameObjectRef> animalPacks;
    /// Sky materials (library names) of day and night levels.
    std::string _daySkyBox = "Day";
    std::string _nightSkyBox = "Night";
    /// The level being played.
    Platform::Ref<LevelScript> _currentLevelScript;
    /// View shown when the player dies.
    GameObjectRef DeathCam;
    /// Weapon models, index = selected weapon number - 1.
    std::vector<GameObjectRef> Weapons;
    /// Wander destinations of navigation-agent animals.
    std::vector<Platform::Ref<Platform::Transform>> waypoints;
    /// The level has ended or is ending; never goes back to false within a scene.
    bool isLevelEnd = false;
    /// Name of the start analytics event.
    std::string log;
    /// Kept for the scene; nothing uses it.
    Platform::RoutineHandle bloodCo;
    /// Pacing of the free-hunt ad offer.
    int counter = 0;
    int killcountnum = 0;

    /// The scene's hub, set when it is created; nullptr when the scene has none.
    static inline GamePlayManager* instance = nullptr;

    // ---- static events ----
    /// The player pressed start on the objective screen; raised before the level starts.
    static inline Platform::Event<> OnStartGamePlay;
    /// Asked for every dead target animal; a true answer makes it a wrong kill.
    static inline Platform::ResultEvent<bool, Platform::GameObject*> onWrongEnemyKilled;
    /// Never raised here; the menu manager listens.
    static inline Platform::Event<Platform::GameObject*> OnGamePlayBtnEvent;
    static inline Platform::Event<> OnRestartEvent;
    static inline Platform::Event<> OnHomeBtnEvent;

    // ---- operations ----
    /// The session's weapon on the weapon list, and the zoom slider's maximum for it.
    void SetGunAndItsSpecs();
    /// In a chapter with player indicators: shows them and puts the level's animals away.
    void TurnOnIndicators();
    /// Activates every animal of the level (the car-and-gun spawner calls it).
    void TurnOnAnimals();
    /// Switches between the sniper view and the driving view.
    void CarGunSwitchingBtn();
    /// Shows FadeInOut and hides it 1.6 s of real time later.
    void DelayedFadeInOut();
    /// Does nothing (kept for scene events).
    void LoadNextlevel() {}

    // ---- level-end entry points ----
    /// An animal died: judges the kill (wrong animal, headshot rule, objective met).
    void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj) override;
    /// An attacking animal killed the player.
    void OnPlayerDeath_AK(Platform::GameObject* animal) override;
    /// The countdown reached zero.
    void OnTimeFinished() override;
    /// An enemy vehicle exploded.
    void JeepDestoyed();
    void DroneDestroyed();
    /// The hunter's car reached its destination (wired in scene data).
    void SimpleVehicle_OnHunterCarDestination();
    /// The skip-level rewarded video was watched: unlock and start the next level.
    void WatchVideoToSkipLevel();

    // ---- event handlers (subscribed while enabled; public so set pieces can reach them) ----
    void OnObjectiveButtonClick(Platform::GameObject* btn);
    void OnPauseButton();
    void OnPauseScreenButtonClick(Platform::GameObject* btn);
    void OnLevelEndButtonClick(Platform::GameObject* btn);
    void OnFireOneShot();
    void OnFirstShotMissed();
    void OnBulletsUpdate(int totalBullets, int bulletsLeft);
    void OnUpdateXFactor(const std::string& str);
    void OnPlayerHit(float value);
    void OnButtonDown(Platform::GameObject* obj);
    void OnButtonUp(Platform::GameObject* obj);
    void OnAnimalEscaped(Platform::GameObject* animal);
    /// A person died (the kit's NPC damage).
    void OnPersonDied();
    /// A bomb carrier died without a headshot: his bomb went off, and the level is lost.
    void OnBombCarrierBlewUp();
    /// The enemy car crashed after a tyre burst.
    void OnEnemyCarAccident();
    /// The sniper's laser killed the player.
    void OnCharacterDied();

    // ---- queries ----
    /// The current chapter, or nullptr.
    ChapterScript* CurrentChapter() const;
    LevelScript* CurrentLevelScript() const override;
    Platform::GameObject* Joystick() const override;
    const std::vector<Platform::Ref<Platform::Transform>>& Waypoints() const override { return waypoints; }
    /// The camera of the player rig's CameraControl (looked up once).
    Platform::Camera* PlayerCamera() const override;
    bool IsFreeMode() const;
    /// The current chapter's ModeName ("" without one).
    std::string ModeName() const;
    /// Level number + 1, as texts and analytics events use it.
    static int ShownLevelNumber();
    /// Counts a kill; true when the objective is met (never in free hunting).
    bool CountKill();
    /// The kill readout: "2/5", or just "2" in free hunting.
    std::string KillText() const;
    /// The free-hunt exit event for a kill count: 74 -> "AnimalsKilled_75", 2000 -> "AnimalsKilled_2000+".
    static std::string AnimalsKilledEventName(int killCount);
    /// Starts the level-end sequence: the end screen after delay seconds of game time.
    void StartLevelEnd(float delay, bool isLevelComplete);
    /// The fail screen's hint text becomes the hint's line.
    void SetFailHint(LevelFailHintEnum hint);
    void SetFailHintText(const std::string& text);
    /// Unlocks the next level of the current chapter when the current one is the last open one.
    static void UnlockNextLevel();
    /// The bullet time being played (the kill camera), for its skip.
    BulletTimeCamera& bulletTime() { return bulletTime_; }

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~GamePlayManager() override;

private:
    void SetUpLevel();
    /// Free-roaming animals also wander to the children of the level's "Waypoints" object.
    void AddLevelWaypoints(const LevelScript& level);
    void SetFarClip(float distance) const;
    void PickFreeModeWeather() const;
    void PlacePlayer() const;
    void ShowObjectiveScreen() const;
    void SendStartEvent();
    void SetLighting() const;
    void Subscribe();
    void Unsubscribe();
    void SendKillBucketEvent() const;
    void RefreshKillText() const;
    void RefreshHud() const;
    void RefillFreeHuntReserve() const;
    void ShowPlayerDeathView(bool fromLaser);
    void HideScopeOverlay() const;
    /// The player's current weapon object, or nullptr.
    Platform::GameObject* CurrentWeaponObject() const;
    void ResumeFromPause();
    void LeaveFromPause(bool restart);
    /// The back key on the objective screen: back to the chapter's level list in the menu.
    void LeaveObjectiveForLevelList();
    /// The level's listed animals that only fall to a headshot.
    static int HeadshotTargets(const LevelScript& level);
    void ShowEndScreen(bool isLevelComplete);
    void ShowFreeModeAdOffer();
    void Unregister();

    Platform::Routine AttachPlayerToVehicle();
    Platform::Routine RefreshHudAfterStart();
    Platform::Routine AlarmAfterShot();
    Platform::Routine UnPauseMusicAfterAlert(double seconds);
    Platform::Routine AdOfferAfterKill();
    Platform::Routine LevelEndCR(float delay, bool isLevelComplete);
    Platform::Routine InterstitialAfter(double seconds);
    Platform::Routine HideLevelAfter(double seconds);
    Platform::Routine HideFadeAfter(double seconds);

    std::vector<Platform::ScopedConnection> subscriptions_;
    mutable Platform::Ref<Platform::Camera> playerCamera_;
    /// The answer to the weapon's bullet-time request and the finale that follows.
    BulletTimeCamera bulletTime_{*this};
};

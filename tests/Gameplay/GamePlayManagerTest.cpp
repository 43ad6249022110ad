// The gameplay hub over a small scene built here: set-up per chapter and weapon, the start of play,
// alarms after shots, pause and its buttons, every level-end decision with its hint and delay, two
// decisions racing, rewards and unlocking, the end-screen buttons, the level skip and free hunting.
#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/GamePlayUIManager.h"
#include "Gameplay/LevelCompleteFail.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelAnimal.h"
#include "Gameplay/Levels/LevelHostage.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Gameplay/ObjectiveScreen.h"
#include "Gameplay/PauseScrene.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Session/WeatherManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/WeaponList.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/Text.h"
#include "Support/VectorMatchers.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/ExplosiveObject.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Weapons/CameraControl.h"
#include "Weapons/SliderController.h"
#include "Weapons/WeaponBehavior.h"
#include "Weapons/WeaponBehaviourExtention.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using SingleSceneTemplate::Constants;
using Hint = Constants::LevelFailHintEnum;

/// What the stand-in animals were asked, with the game time: "alert Crow @2.00".
std::vector<std::string> journal;

/// Stands in for an animal the level starts and alarms; records each call with its game time.
class StandInAnimal final : public Component, public LevelAnimal {
public:
    // The level starts and alarms this kind through the two calls below, which is what lets the
    // tests read both from the journal.
    Kind AnimalKind() const override { return Kind::PathFollowing; }
    void startAnimalBehaviour() override { Note("start"); }
    void onAlert() override { Note("alert"); }

private:
    // Writes entries such as "start Deer @0.02": the call, the object's name and the game time to
    // two decimals. The alarm test reads the time back from the text after '@', so that mark must
    // stay.
    void Note(const std::string& call) const {
        char at[32];
        std::snprintf(at, sizeof at, " @%.2f", Time::time());
        journal.push_back(call + " " + name() + at);
    }
};

/// Stands in for the hostage set piece: alarming the hostage ends the level's hostage rule.
class StandInHostage final : public Component, public LevelHostage {
public:
    bool alive = true;
    // Counts the calls, so a test can tell one alarm from none or from several.
    int alarms = 0;
    // Looks up the LevelScript on its own object, so this component has to be added to the level's
    // root; anywhere else the lookup would find nothing to dereference.
    void AlertHostage() override {
        ++alarms;
        GetComponent<LevelScript>()->isHostageLevel = false;
    }
    bool HostageAlive() const override { return alive; }
};

// What a test may vary about one level. BuildChapters copies these values into the level's record
// and script, so a change made after Build has no effect on the scene.
struct LevelSpec {
    int totalKillCount = 2;
    int coinsReward = 150;
    int XPReward = 40;
    // Zero means no countdown, and the HUD's timer then stays hidden.
    int timeLimit = 0;
    bool isHostageLevel = false;
    bool isDay = true;
    bool isMovingVehicle = false;
};

// One chapter and its levels. ModeName also becomes the start of the analytics names, as in
// "WildHuntStarted_1", so ChapterSpec{"WildHunt"} changes the name and keeps the other defaults.
struct ChapterSpec {
    std::string ModeName = "DeerHunt";
    bool isFreeMode = false;
    std::vector<LevelSpec> levels{LevelSpec{}, LevelSpec{}};
};

// With active false the object is switched off before the caller adds components, so they can be
// filled in first and come to life when the object is switched on. Without a parent the object is
// a root.
GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    object->SetActive(active);
    return object;
}

Text* MakeText(const std::string& name, GameObject* parent) { return Make(name, parent)->AddComponent<Text>(); }

// The clip's name serves as the object's name too, and has to be one the audio system can look up.
AudioSource* MakeSource(const std::string& clip, GameObject* parent) {
    auto* source = Make(clip, parent)->AddComponent<AudioSource>();
    source->SetClip(Audio::Current().Clip(clip));
    return source;
}

/// A gameplay scene in miniature: camera, sound and weather managers, the HUD with its slider, the
/// objective, pause, complete and fail screens, the header, the player rig, the chapters with their
/// levels, and the hub wired to all of it. Set the session and the chapters, then call Build().
class GamePlayManagerTest : public ::testing::Test {
public:
    // Optional so that Restart can destroy the engine and make another inside a single test. As a
    // member it already exists when SetUp runs.
    std::optional<Engine> engine{std::in_place, Engine::Options{.assetRoot = SNIPER_SOURCE_DIR "/assets"}};
    // Read by Build, so change it before that call. Restart leaves it alone: what a test sets here
    // holds for all later rows of its table.
    std::vector<ChapterSpec> chapterSpecs{ChapterSpec{}, ChapterSpec{"WildHunt"}, ChapterSpec{"Savanna"}};

    GameObject* mainCamera = nullptr;
    SoundManager* sounds = nullptr;
    GamePlayUIManager* hud = nullptr;
    QuillCustomeSlider::SliderController* slider = nullptr;
    ObjectiveScreen* objective = nullptr;
    PauseScrene* pause = nullptr;
    LevelCompleteFail* complete = nullptr;
    LevelCompleteFail* fail = nullptr;
    HeaderFooter* header = nullptr;
    GameObject* hudCanvas = nullptr;
    GameObject* rig = nullptr;
    PlayerController* player = nullptr;
    WeaponList* weapons = nullptr;
    GameObject* deathCam = nullptr;
    GameObject* scopeOverlay = nullptr;
    std::vector<GameObject*> weaponModels;
    GameObject* adTimer = nullptr;
    // Indexed by chapter and then level, both from 0, just like the session's two numbers.
    std::vector<std::vector<LevelScript*>> levels;
    GamePlayManager* hub = nullptr;

    // The log, journal, session, ad state and analytics switch live outside the fixture and would
    // carry over from the test before. The ad state is reset before the banner objects are set up,
    // so that the reset cannot undo them.
    void SetUp() override {
        GeneratedContent::RegisterAll();
        Log::Clear();
        journal.clear();
        SessionManager::SetInitialValues();
        AdsUtility::ResetState();
        AdsUtility::initBannerObjects();
        CustomAnalytics::AnalyticsOKToUse = true;
    }
    void TearDown() override { CustomAnalytics::AnalyticsOKToUse = false; }
    /// A fresh engine and session for the next case of a table (a button may have started a scene load).
    void Restart() {
        // Follows the order of a normal test: end the old one, replace the engine, then set up
        // again. The old engine is gone before the new one is built, and weaponModels is cleared
        // because BuildRig only appends to it.
        TearDown();
        engine.reset();
        engine.emplace(Engine::Options{.assetRoot = SNIPER_SOURCE_DIR "/assets"});
        weaponModels.clear();
        SetUp();
    }

    void Build() {
        mainCamera = Make("MainCamera");
        mainCamera->SetTag("MainCamera");
        mainCamera->AddComponent<Camera>();
        BuildSounds();
        BuildWeather();
        BuildScreens();
        BuildRig();
        GameObject* holder = Make("GamePlayManager", nullptr, false);
        hub = holder->AddComponent<GamePlayManager>();
        BuildChapters();
        Wire();
        if (beforeHubWakes) beforeHubWakes();
        holder->SetActive(true);
        engine->RunFrame(1.0 / 60);  // the first frame: the level comes on
    }
    /// Runs once the scene is built, before the hub is created and sets the level up.
    std::function<void()> beforeHubWakes;
    void BuildSounds() {
        GameObject* holder = Make("SoundManager", nullptr, false);
        sounds = holder->AddComponent<SoundManager>();
        sounds->gamePlay = MakeSource("GamePlay", holder);
        sounds->alert = MakeSource("Alert", holder);
        sounds->buttonClick = MakeSource("ButtonClick", holder);
        sounds->levelFail = MakeSource("LevelFail", holder);
        sounds->levelComplete = MakeSource("LevelComplete", holder);
        sounds->glassBreak = MakeSource("GlassBreak", holder);
        holder->SetActive(true);
    }
    void BuildWeather() {
        GameObject* holder = Make("WeatherManager", nullptr, false);
        auto* weather = holder->AddComponent<WeatherManager>();
        // Each preset is told apart by its fog: density = its weather type's number / 1000.
        for (WeatherType type : {WeatherType::Cloudy, WeatherType::Thunderstorm, WeatherType::Rainfall,
                                 WeatherType::RainfallAndThunderstorm, WeatherType::Snowfall}) {
            Weather preset;
            preset.weatherType = type;
            preset.useFog = true;
            preset.fogDensity = static_cast<float>(type) / 1000.0f;
            weather->weathers.push_back(preset);
        }
        holder->SetActive(true);
    }
    void BuildScreens() {
        GameObject* canvas = Make("Canvas");
        hudCanvas = Make("HudCanvas", canvas);
        GameObject* hudObject = Make("Hud", hudCanvas, false);
        hud = hudObject->AddComponent<GamePlayUIManager>();
        hud->clipText = MakeText("Clip", hudObject);
        hud->killCountText = MakeText("Kills", hudObject);
        hud->zoomFactorText = MakeText("Zoom", hudObject);
        hud->timer = Make("Timer", hudObject, false);
        hud->bloodImage = Make("Blood", hudObject, false);
        hud->mirrorImage = Make("Mirror", hudObject, false);
        slider = Make("ZoomSlider", hudObject)->AddComponent<QuillCustomeSlider::SliderController>();
        hud->_sliderController = slider;

        GameObject* objectiveObject = Make("Objective", canvas, false);
        objective = objectiveObject->AddComponent<ObjectiveScreen>();
        objective->objectiveText = MakeText("ObjectiveText", objectiveObject);
        objective->coinsText = MakeText("Coins", objectiveObject);
        objective->xpText = MakeText("XP", objectiveObject);

        GameObject* pauseObject = Make("Pause", canvas, false);
        pause = pauseObject->AddComponent<PauseScrene>();
        pause->gpText = MakeText("Objective", pauseObject);

        for (auto [screen, name] : {std::pair{&complete, "Complete"}, {&fail, "Fail"}}) {
            GameObject* object = Make(name, canvas, false);
            *screen = object->AddComponent<LevelCompleteFail>();
            (*screen)->txt_xp = MakeText("XP", object);
            (*screen)->txt_coins = MakeText("Coins", object);
            (*screen)->txt_failHint = MakeText("Hint", object);
            (*screen)->txt_failHint->SetText("(no hint)");
        }
        header = Make("HeaderFooter", canvas, false)->AddComponent<HeaderFooter>();
        adTimer = Make("AdTimer", canvas, false);
    }
    void BuildRig() {
        rig = Make("Player");
        player = rig->AddComponent<PlayerController>();
        player->weaponCamera = Make("WeaponCamera", rig);
        weapons = rig->AddComponent<WeaponList>();
        // Slot 0 is empty, as in the rig: weapon numbers are the slots.
        GameObject* rifle = Make("Rifle", rig);
        scopeOverlay = Make("ScopeOverlay");
        rifle->AddComponent<WeaponBehaviourExtention>()->zoomScopeImage = scopeOverlay;
        weapons->weapons = {nullptr, rifle};
        deathCam = Make("DeathCam", nullptr, false);
        for (int i = 1; i <= 5; ++i) weaponModels.push_back(Make("Model" + std::to_string(i), nullptr, false));
    }
    void BuildChapters() {
        levels.clear();
        GameObject* chaptersRoot = Make("Chapters");
        for (const ChapterSpec& spec : chapterSpecs) {
            auto* chapter = Make(spec.ModeName, chaptersRoot)->AddComponent<ChapterScript>();
            chapter->ModeName = spec.ModeName;
            chapter->isFreeMode = spec.isFreeMode;
            levels.emplace_back();
            for (std::size_t i = 0; i < spec.levels.size(); ++i) {
                const LevelSpec& l = spec.levels[i];
                GameObject* root = Make(spec.ModeName + "Level" + std::to_string(i + 1), chaptersRoot, false);
                auto* record = Make("Record", root)->AddComponent<Level>();
                record->objectiveString = "Kill " + std::to_string(l.totalKillCount) + " deer";
                record->totalKillCount = l.totalKillCount;
                record->coinsReward = l.coinsReward;
                record->XPReward = l.XPReward;
                record->timeLimit = l.timeLimit;
                auto* level = root->AddComponent<LevelScript>();
                level->levelData = record;
                level->isHostageLevel = l.isHostageLevel;
                level->isDay = l.isDay;
                level->isMovingVehicle = l.isMovingVehicle;
                GameObject* spawn = Make("Spawn", root);
                spawn->transform().SetPosition({10.0f * static_cast<float>(i + 1), 2, 30});
                level->playerSpawn = &spawn->transform();
                chapter->levelArray.push_back(root);
                levels.back().push_back(level);
            }
            hub->chapters.push_back(chapter);
        }
    }
    void Wire() {
        hub->_gamePlayUIManager = hud;
        hub->HudCanvas = hudCanvas;
        hub->_objectiveScript = objective;
        hub->_pauseScript = pause;
        hub->_levelCompleteScript = complete;
        hub->_levelFailScript = fail;
        hub->_headerFooterScript = header;
        hub->adTimerObject = adTimer;
        hub->qorvanFPSMain = rig;
        hub->playerControllerScript = player;
        hub->weaponList = weapons;
        hub->DeathCam = deathCam;
        for (GameObject* model : weaponModels) hub->Weapons.push_back(model);
        hub->cameras = {mainCamera->GetComponent<Camera>(), Make("WeaponCam")->AddComponent<Camera>()};
        hub->cameraLevelComplete = Make("CompleteCamera", nullptr, false);
        hub->cameraLevelFail = Make("FailCamera", nullptr, false);
    }

    // Null when the session names no level, so the helpers below that add animals need a scene
    // with a valid level.
    LevelScript* Current() const { return hub->CurrentLevelScript(); }

    /// An animal of the current level with the real behaviour and hit points.
    GameObject* Animal(const std::string& name, AnimalTypeEnum type = AnimalTypeEnum::TARGET, bool headshotOnly = false) {
        GameObject* animal = Make(name, &Current()->gameObject());
        auto* behaviour = animal->AddComponent<AnimalBehaviour>();
        behaviour->type = type;
        behaviour->HeadshotKill = headshotOnly;
        animal->AddComponent<QorvanAnimalDamage>();
        Current()->_animals.push_back(animal);
        return animal;
    }
    /// A bomb carrier with his vest; a headshot kill or a body-shot one.
    GameObject* BombCarrier(bool headshot) {
        GameObject* man = Make("Bomber", &Current()->gameObject());
        auto* behaviour = man->AddComponent<CharacterBehaviour>();
        behaviour->HeadshotKill = true;
        behaviour->explosiveObject = Make("Vest", man);
        man->AddComponent<QorvanCharacterDamage>()->hitHeadShot = headshot;
        return man;
    }
    GameObject* StandIn(const std::string& name) {
        GameObject* animal = Make(name, &Current()->gameObject());
        animal->AddComponent<StandInAnimal>();
        Current()->_animals.push_back(animal);
        return animal;
    }
    /// The animal dies as its behaviour reports it: by a headshot or a body shot.
    void Kill(GameObject* animal, bool headshot = false) {
        animal->GetComponent<QorvanAnimalDamage>()->hitHeadShot = headshot;
        hub->QorvanAnimalDamage_onDie(animal);
    }
    GameObject* Button(const std::string& tag) {
        GameObject* button = Make("Button");
        button->SetTag(tag);
        return button;
    }
    void PressStart() { ObjectiveScreen::onOBJbuttonclick.Raise(Button(std::string(Constants::TAG_BTN_OBJECTIVE_START))); }

    void Run(double seconds) {
        // Rounds to the nearest whole frame: 0.12 s is 7.2 frames and runs 7. Plain truncation
        // could lose a frame when a product such as 1.05 * 60 lands just under its whole number.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine->RunFrame(1.0 / 60);
    }
    static int Analytics(const std::string& name) { return DriverHooks::Current().AnalyticsCount(name); }
    static int Banners(int placement) { return DriverHooks::Current().AdRequestCount("banner", std::to_string(placement)); }
    static int Interstitials(int placement) {
        return DriverHooks::Current().AdRequestCount("interstitial", std::to_string(placement));
    }
    std::string HintShown() const { return fail->txt_failHint->text; }
    bool MusicPlaying() const { return sounds->gamePlay->isPlaying(); }
};

// ---- set-up ----

TEST_F(GamePlayManagerTest, SetUpPicksTheSessionsLevelAndShowsItsObjective) {
    struct Case {
        int chapter, level;
        float farClip;
        const char* startEvent;
    };
    // Session numbers count from 0 and event names from 1, so chapter 0, level 1 reports
    // "DeerHuntStarted_2". The second chapter is the one with the longer view distance, 600
    // against 250.
    for (const Case& c : {Case{0, 1, 250, "DeerHuntStarted_2"}, Case{1, 0, 600, "WildHuntStarted_1"},
                          Case{2, 1, 250, "SavannaStarted_2"}}) {
        SCOPED_TRACE(c.startEvent);
        SessionManager::currentChapterNumber = c.chapter;
        SessionManager::currentLevelNumber = c.level;
        Build();

        EXPECT_EQ(GamePlayManager::instance, hub);
        EXPECT_EQ(Current(), levels[c.chapter][c.level]);
        EXPECT_TRUE(Current()->gameObject().activeSelf());
        EXPECT_EQ(mainCamera->GetComponent<Camera>()->farClipPlane, c.farClip);
        EXPECT_TRUE(TestSupport::Near(rig->transform().position(), {10.0f * static_cast<float>(c.level + 1), 2, 30}));
        EXPECT_FALSE(player->weaponCamera->activeSelf());
        EXPECT_TRUE(objective->gameObject().activeInHierarchy());
        EXPECT_TRUE(header->gameObject().activeInHierarchy());
        EXPECT_EQ(objective->coinsText->text, "150");
        EXPECT_EQ(objective->xpText->text, "40");
        EXPECT_EQ(objective->dataModel().objectiveTxt, "Kill 2 deer");
        EXPECT_EQ(hub->log, c.startEvent);
        EXPECT_EQ(Analytics(c.startEvent), 1);
        // This is the hook that the driver's "level" and "animal:N" selectors read, so scripts
        // depend on the hub registering the level's root here.
        EXPECT_EQ(DriverHooks::Current().level()->root(), &Current()->gameObject());
        EXPECT_EQ(Sniper::TimerHost::Current(), hub);
        Restart();
    }
}

TEST_F(GamePlayManagerTest, FreeHuntWeatherFollowsTheDrawAndLevelsKeepTheirLighting) {
    chapterSpecs[0].isFreeMode = true;
    // Prepares the second level for the last part of the test, which checks a night level; the
    // table above it plays the first.
    chapterSpecs[0].levels[1].isDay = false;
    struct Case {
        int draw;
        WeatherType weather;
    };
    for (const Case& c : {Case{4, WeatherType::RainfallAndThunderstorm}, Case{6, WeatherType::Rainfall},
                          Case{8, WeatherType::Thunderstorm}}) {
        SCOPED_TRACE(c.draw);
        // The seed whose first draw in [0, 10) is the case's.
        std::uint64_t seed = 1;
        // Tries seeds in turn until one gives the wanted first draw. Trying it uses that draw up,
        // so the same seed is set once more before Build. This relies on the hub's weather draw
        // being the first one made after seeding.
        for (;; ++seed) {
            Random::Seed(seed);
            if (Random::Range(0, 10) == c.draw) break;
        }
        Random::Seed(seed);
        Build();
        EXPECT_EQ(Current()->levelData->weatherType, c.weather);
        EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, static_cast<float>(c.weather) / 1000.0f);
        // The first frame puts the level's own day sky over the weather's.
        EXPECT_EQ(RenderSettings::Current().skybox, "Day");
        Restart();
    }
    // Outside free hunting the level's own weather holds.
    chapterSpecs[0].isFreeMode = false;
    // Has to be switched back by hand, because Restart keeps the chapter settings.
    SessionManager::currentLevelNumber = 1;
    Build();
    EXPECT_EQ(Current()->levelData->weatherType, WeatherType::Cloudy);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0);
    EXPECT_EQ(RenderSettings::Current().skybox, "Night");
    EXPECT_FLOAT_EQ(RenderSettings::Current().ambientLight.r, 0.1470588f);
}

TEST_F(GamePlayManagerTest, TheSelectedWeaponSetsTheFirstWeaponAndTheSlidersMaximum) {
    struct Case {
        int weapon, maximum;
    };
    // 6 and 0 name no weapon of the table: the slider keeps the scene's value.
    for (const Case& c : {Case{1, 8}, Case{2, 9}, Case{3, 10}, Case{4, 12}, Case{5, 13}, Case{6, 7}, Case{0, 7}}) {
        SCOPED_TRACE(c.weapon);
        SessionManager::currentSelectedGunIndex = c.weapon;
        Build();
        // 7 is no weapon's maximum in the table, so finding it afterwards proves the slider was
        // not touched. Build has already applied the weapon once, hence the second call after the
        // value is planted.
        slider->sliderXFactorValue = 7;
        hub->SetGunAndItsSpecs();
        // The first weapon follows the session's number even for 6 and 0, where the slider does
        // not.
        EXPECT_EQ(weapons->firstWeapon, c.weapon);
        EXPECT_EQ(slider->sliderXFactorValue, c.maximum);
        Restart();
    }
}

TEST_F(GamePlayManagerTest, AMovingVehicleNightLevelRidesItsVehicleUnderBlackFog) {
    chapterSpecs[0].levels[0].isDay = false;
    chapterSpecs[0].levels[0].isMovingVehicle = true;
    GameObject* walk = Make("WalkControls");
    Build();
    // The level object exists only after Build, so the vehicle, scenery and controls are attached
    // afterwards and Start is then called by hand.
    hub->walkControls = walk;
    GameObject* vehicle = Make("Truck", &Current()->gameObject());
    GameObject* scenery = Make("Static", &Current()->gameObject());
    Current()->Vehicle = vehicle;
    Current()->StaticEnvironment = scenery;
    Camera* mainCam = hub->cameras[0].Get();
    GameObject* camHolder = Make("CameraHolder");
    // It is the main camera's parent that gets moved onto the vehicle, so the camera needs a
    // holder of its own here.
    mainCam->transform().SetParent(&camHolder->transform());
    hub->Start();  // the first frame again, now with the vehicle in place

    EXPECT_FALSE(walk->activeSelf());
    EXPECT_FALSE(scenery->activeSelf());
    EXPECT_EQ(RenderSettings::Current().skybox, "Night");
    EXPECT_EQ(RenderSettings::Current().fogColor, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.0006f);
    // The rig is not attached during Start itself. The move comes a moment later, within the 7
    // frames that Run(0.12) plays.
    EXPECT_NE(rig->transform().parent(), &vehicle->transform());
    Run(0.12);
    EXPECT_EQ(rig->transform().parent(), &vehicle->transform());
    EXPECT_EQ(camHolder->transform().parent(), &vehicle->transform());
}

TEST_F(GamePlayManagerTest, ASessionNamingNoLevelLeavesTheSceneAsItIs) {
    // Only chapters 0 to 2 exist. The hub is expected to log this, leave its current level null
    // and show no objective.
    SessionManager::currentChapterNumber = 7;
    Build();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(objective->gameObject().activeSelf());
    EXPECT_EQ(Log::CountContaining("chapter 7 has no level 0"), 1u);
    PressStart();  // nothing to start, nothing breaks
    // The stray has no damage component and there is no level to count for, so this report must
    // pass without touching either.
    hub->QorvanAnimalDamage_onDie(Make("Stray"));
    hub->OnTimeFinished();
    // The countdown's end needs no level: the fail screen still comes after its 3 s.
    Run(3.1);
    EXPECT_TRUE(fail->gameObject().activeSelf());
}

TEST_F(GamePlayManagerTest, TheCarAndGunSwitchTogglesBetweenTheTwoViews) {
    Build();
    GameObject* fps = Make("FpsCamera");
    fps->transform().SetEulerAngles({0, 90, 0});
    GameObject* driving = Make("DrivingCamera", nullptr, false);
    GameObject* canvas = Make("DrivingCanvas", nullptr, false);
    GameObject* car = Make("Car", nullptr, false);
    GameObject* ui = Make("GamePlayUi");
    GameObject* sniperSpot = Make("SniperLookAt");
    sniperSpot->transform().SetPosition({20, 0, 5});
    GameObject* carSpot = Make("CarLookAt");
    carSpot->transform().SetPosition({-3, 1, 8});
    carSpot->transform().SetEulerAngles({10, 45, 0});
    // The switch works on these objects alone, so they are wired here and not in the shared
    // set-up.
    hub->FpsCamera = fps;
    hub->DrivingCamera = driving;
    hub->DrivingCanvas = canvas;
    hub->Car = car;
    hub->GamePlayUi = ui;
    hub->SniperLookAt = &sniperSpot->transform();
    hub->CarLookAt = &carSpot->transform();
    hub->PlayerBodyObj = rig;

    hub->CarGunSwitchingBtn();
    EXPECT_TRUE(hub->Converting);
    EXPECT_FALSE(fps->activeSelf());
    EXPECT_TRUE(canvas->activeSelf() && car->activeSelf() && driving->activeSelf());
    EXPECT_FALSE(ui->activeSelf());
    // Derived from SniperLookAt at (20, 0, 5): 10 less along x and 3 up gives (10, 3, 5). The yaw
    // of 90 comes from the first-person camera.
    EXPECT_TRUE(TestSupport::Near(car->transform().position(), {10, 3, 5}));
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 0.01);

    hub->CarGunSwitchingBtn();
    EXPECT_FALSE(hub->Converting);
    EXPECT_TRUE(fps->activeSelf() && ui->activeSelf());
    EXPECT_FALSE(canvas->activeSelf() || car->activeSelf() || driving->activeSelf());
    EXPECT_TRUE(TestSupport::Near(rig->transform().position(), {-3, 1, 8}));
    // CarLookAt is pitched by 10 and turned by 45. Only the turn is passed on, so the player
    // stands upright on returning.
    EXPECT_NEAR(rig->transform().eulerAngles().x, 0, 0.01);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 45, 0.01);
}

TEST_F(GamePlayManagerTest, TheFadeStaysForItsRealTimeEvenWhilePaused) {
    Build();
    GameObject* fade = Make("Fade", nullptr, false);
    hub->FadeInOut = fade;
    // With game time stopped, a wait counted in game time would never end, so the fade going away
    // proves that it counts real time. The two checks place the end between 1.5 and 1.65 s.
    Time::SetTimeScale(0);
    hub->DelayedFadeInOut();
    EXPECT_TRUE(fade->activeSelf());
    Run(1.5);
    EXPECT_TRUE(fade->activeSelf());
    Run(0.15);
    EXPECT_FALSE(fade->activeSelf());
}

// ---- start of play ----

TEST_F(GamePlayManagerTest, OnlyTheObjectiveStartTagStartsPlay) {
    // Any limit above zero would do; it is what makes the timer appear when play starts.
    chapterSpecs[0].levels[0].timeLimit = 75;
    Build();
    StandIn("Deer");
    int started = 0;
    // The listener refers to the local counter while the event outlives the test, so the handle is
    // kept and removed at the end.
    auto listener = GamePlayManager::OnStartGamePlay.Add([&] { ++started; });

    // A button with another tag still gives the click sound, but play must not start and the
    // objective must stay.
    ObjectiveScreen::onOBJbuttonclick.Raise(Button("TAG_BTN_PAUSE_RESUME"));
    EXPECT_TRUE(sounds->buttonClick->isPlaying());
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(objective->gameObject().activeSelf());
    EXPECT_FALSE(hud->gameObject().activeSelf());
    EXPECT_TRUE(journal.empty());

    PressStart();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(objective->gameObject().activeSelf());
    EXPECT_FALSE(header->gameObject().activeSelf());
    EXPECT_TRUE(hud->gameObject().activeSelf());
    EXPECT_TRUE(player->weaponCamera->activeSelf());
    EXPECT_TRUE(hud->timer->activeSelf());
    // Build has run a single frame, and 1/60 s prints as 0.02. The animal was therefore started
    // within the press itself and not in a later frame.
    EXPECT_EQ(journal, std::vector<std::string>{"start Deer @0.02"});
    EXPECT_TRUE(MusicPlaying());
    GamePlayManager::OnStartGamePlay.Remove(listener);
}

TEST_F(GamePlayManagerTest, ALevelWithoutCountdownKeepsTheTimerHidden) {
    Build();
    PressStart();
    EXPECT_FALSE(hud->timer->activeSelf());
    Run(0.2);
    // Kills made over kills needed; free hunting shows the bare number instead.
    EXPECT_EQ(hud->killCountText->text, "0/2");
}

// ---- play ----

TEST_F(GamePlayManagerTest, EveryShotAlarmsTheLevelTwoSecondsLater) {
    Build();
    StandIn("Deer");
    PressStart();
    // Drops the "start" entry, so that the alarms are all that remains to count.
    journal.clear();
    const double start = Time::time();
    for (int shot = 0; shot < 3; ++shot) {
        WeaponBehavior::onFireOneShot.Raise();
        Run(0.5);
    }
    // The loop ends 1.5 s after the first shot. Two more seconds reach 3.5 s, past the last alarm,
    // which is due at 3.0 s.
    Run(2);
    ASSERT_EQ(journal.size(), 3u);
    for (int shot = 0; shot < 3; ++shot) {
        const double at = std::stod(journal[shot].substr(journal[shot].find('@') + 1));
        // Alarms are due at 2.0, 2.5 and 3.0 s: each shot has its own wait, and a later shot
        // neither restarts nor replaces an earlier one. The tolerance covers a frame and the
        // rounding of the journal's times.
        EXPECT_NEAR(at - start, 2.0 + 0.5 * shot, 0.02) << journal[shot];
    }
}

TEST_F(GamePlayManagerTest, ShotsAlarmNothingInFreeHunting) {
    chapterSpecs[0].isFreeMode = true;
    Build();
    StandIn("Deer");
    PressStart();
    journal.clear();
    WeaponBehavior::onFireOneShot.Raise();
    // Longer than the two seconds after which an ordinary level would have been alarmed.
    Run(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(GamePlayManagerTest, AMissedShotPausesTheMusicForTheAlert) {
    Build();
    PressStart();
    WeaponBehavior::OnFirstShotMissed.Raise();
    EXPECT_TRUE(sounds->alert->isPlaying());
    EXPECT_FALSE(MusicPlaying());
    // The music returns when the alert has played out, so the wait follows the clip's own length,
    // plus a few frames.
    Run(sounds->alert->clip()->length() + 0.1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(hub->isLevelEnd);  // not a hostage level
}

TEST_F(GamePlayManagerTest, HudReadoutsFollowTheWeaponSliderAndHealth) {
    Build();
    PressStart();
    // The readout swaps the arguments: 5 and 3 are shown as "3/5".
    WeaponBehavior::onBulletsUpdate.Raise(5, 3);
    QuillCustomeSlider::SliderController::OnUpdateXFactor.Raise("4X");
    // Half health leaves the blood hidden; it takes the zero below to show it.
    PlayerController::onPlayerHit.Raise(0.5f);
    EXPECT_EQ(hud->clipText->text, "3/5");
    EXPECT_EQ(hud->zoomFactorText->text, "4X");
    EXPECT_FALSE(hud->bloodImage->activeSelf());
    PlayerController::onPlayerHit.Raise(0);
    EXPECT_TRUE(hud->bloodImage->activeSelf());
}

// ---- pause ----

TEST_F(GamePlayManagerTest, PauseStopsTimeAndResumeBringsItBack) {
    Build();
    PressStart();
    GamePlayUIManager::OnPauseBtnEvent.Raise();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(hudCanvas->activeSelf());
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_EQ(pause->gpText->text, "Kill 2 deer");
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Analytics("LevelPauseChapter_DeerHunt_1"), 1);
    EXPECT_EQ(Banners(2), 2);

    // Taken while paused, so that the last check counts just the one request that resuming makes.
    const int normalBanners = Banners(6);
    PauseScrene::onPausebuttonclick.Raise(Button("Untagged"));  // only the click
    EXPECT_EQ(Time::timeScale(), 0);
    PauseScrene::onPausebuttonclick.Raise(Button(std::string(Constants::TAG_BTN_PAUSE_RESUME)));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(hudCanvas->activeSelf());
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Banners(6), normalBanners + 1);
}

TEST_F(GamePlayManagerTest, HomeAndRestartFromPauseStoreTheKillsMadeSoFar) {
    Preferences::SetInt(Constants::kills, 10);
    // Two kills out of five leave the level running. That matters because leaving an ended level
    // stores nothing more.
    chapterSpecs[0].levels[0].totalKillCount = 5;
    Build();
    PressStart();
    Kill(Animal("Deer1"));
    Kill(Animal("Deer2"));
    GamePlayUIManager::OnPauseBtnEvent.Raise();
    // These three start at values the home button has to change; had they been at their targets
    // already, the checks would prove nothing.
    SessionManager::LEVEL_END = true;
    SessionManager::screenNo = 4;
    SessionManager::shouldEnableLevelSelection = true;

    PauseScrene::onPausebuttonclick.Raise(Button(std::string(Constants::TAG_BTN_PAUSE_HOME)));
    EXPECT_FALSE(SessionManager::LEVEL_END);
    EXPECT_EQ(SessionManager::screenNo, 0);
    EXPECT_FALSE(SessionManager::shouldEnableLevelSelection);
    EXPECT_EQ(SessionManager::loadingSceneIndex, Constants::SceneNameEnum::MenuScene);
    EXPECT_EQ(Preferences::GetInt(Constants::kills), 12);
    EXPECT_FALSE(sounds->gamePlay->isPlaying());

    PauseScrene::onPausebuttonclick.Raise(Button(std::string(Constants::TAG_BTN_PAUSE_RESTART)));
    EXPECT_EQ(SessionManager::loadingSceneIndex, Constants::SceneNameEnum::GamePlayScene);
    EXPECT_EQ(Analytics("LevelRestartedChapter_DeerHunt_1"), 1);
    // Both presses reach the same hub, whose count is still 2, so the stored total goes from 10 to
    // 12 and then to 14.
    EXPECT_EQ(Preferences::GetInt(Constants::kills), 14);
}

TEST_F(GamePlayManagerTest, HomeAfterTheLevelEndedAddsNoKills) {
    chapterSpecs[0].levels[0].totalKillCount = 1;
    Build();
    PressStart();
    Kill(Animal("Deer"));
    Run(4.1);
    ASSERT_TRUE(complete->gameObject().activeSelf());
    // Completion has already stored this level's kills. Adding them again on the way home would
    // count them twice.
    const int stored = Preferences::GetInt(Constants::kills);
    PauseScrene::onPausebuttonclick.Raise(Button(std::string(Constants::TAG_BTN_PAUSE_HOME)));
    EXPECT_EQ(Preferences::GetInt(Constants::kills), stored);
}

// ---- level-end decisions ----

struct Decision {
    // Becomes part of the GoogleTest case name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Receives the running test, so a row of this constant table can act on a scene that is built
    // much later.
    std::function<void(GamePlayManagerTest&)> act;
    // Seconds from the decision until its end screen shows.
    double delay;
    bool completes;
    std::string hint;  // empty: the hint is left as it was
    // Replaces the first level of the first chapter before the scene is built.
    LevelSpec level{};
};

LevelSpec Hostage() {
    LevelSpec spec;
    spec.isHostageLevel = true;
    return spec;
}
// With a target of 1, a single kill meets the objective; the default level needs two.
LevelSpec Target(int kills) {
    LevelSpec spec;
    spec.totalKillCount = kills;
    return spec;
}

const std::vector<Decision> decisions = {
    {"TargetKillMeetsObjective", [](GamePlayManagerTest& t) { t.Kill(t.Animal("Deer")); }, 4, true, "", Target(1)},
    {"OtherAnimalKilled", [](GamePlayManagerTest& t) { t.Kill(t.Animal("Cow", AnimalTypeEnum::OTHER)); }, 3, false,
     "You Killed the Wrong Animal!"},
    {"WrongKillAnswer",
     [](GamePlayManagerTest& t) {
         auto answer = GamePlayManager::onWrongEnemyKilled.Add([](GameObject*) { return true; });
         t.Kill(t.Animal("Deer"));
         GamePlayManager::onWrongEnemyKilled.Remove(answer);
     },
     3, false, "You Killed the Wrong Animal!", Target(1)},
    {"AlarmedAnimalEscaped",
     [](GamePlayManagerTest& t) {
         GameObject* deer = t.Animal("Deer");
         deer->GetComponent<AnimalBehaviour>()->isAlerted = true;
         AnimalBehaviour::OnAnimalEscaped.Raise(deer);
     },
     3, false, "You are Too SLOW, Pick UP the PACE!"},
    {"UnalarmedAnimalEscaped", [](GamePlayManagerTest& t) { AnimalBehaviour::OnAnimalEscaped.Raise(t.Animal("Deer")); }, 3, false,
     "Too Slow. Animals are hidden now."},
    {"HunterCarArrived", [](GamePlayManagerTest& t) { t.hub->SimpleVehicle_OnHunterCarDestination(); }, 3, false,
     "You are Too SLOW, Pick UP the PACE!"},
    {"CountdownFinished", [](GamePlayManagerTest& t) { t.hub->OnTimeFinished(); }, 3, false, "TOO SLOW! HURRY UP NEXT TIME"},
    {"WastedBulletInHostageLevel", [](GamePlayManagerTest&) { WeaponBehavior::OnFirstShotMissed.Raise(); }, 1.5, false,
     "You wasted the Bullet!", Hostage()},
    {"SniperLaser", [](GamePlayManagerTest& t) { t.hub->OnCharacterDied(); }, 2, false, "Watch out for the Sniper!"},
    {"AnimalAttack", [](GamePlayManagerTest& t) { t.hub->OnPlayerDeath_AK(t.Animal("Bear")); }, 2, false,
     "You are DEAD, The Hunter Becomes the HUNTED"},
    {"PersonDied", [](GamePlayManagerTest& t) { t.hub->OnPersonDied(); }, 3, true, "", Target(1)},
    {"BombCarrierHeadshot", [](GamePlayManagerTest& t) { CharacterDamage::OnCharacterDeath.Raise(t.BombCarrier(true)); },
     3, true, "", Target(1)},
    {"BombCarrierBodyShot", [](GamePlayManagerTest& t) { CharacterDamage::OnCharacterDeath.Raise(t.BombCarrier(false)); },
     3, false, "You MISSED the HEADSHOT, TRY AGAIN.", Target(1)},
    {"JeepDestroyed", [](GamePlayManagerTest&) { ExplosiveObject::OnDetroyAllVehicles.Raise(); }, 3, true, "", Target(1)},
    {"DroneDestroyed", [](GamePlayManagerTest&) { ExplosiveObject::OnDroneDestroyed.Raise(); }, 3, true, "", Target(1)},
    {"EnemyCarAccident", [](GamePlayManagerTest& t) { t.hub->OnEnemyCarAccident(); }, 3, true, ""},
};

// Joins the scene fixture with a table row, so the test can use Build and the helpers as well as
// GetParam.
class LevelEndTest : public GamePlayManagerTest, public ::testing::WithParamInterface<Decision> {};

TEST_P(LevelEndTest, TheDecisionShowsItsScreenAfterItsDelay) {
    const Decision& d = GetParam();
    chapterSpecs[0].levels[0] = d.level;
    Build();
    PressStart();
    d.act(*this);
    // The decision is marked at once, which keeps later ones out. The session's LEVEL_END follows
    // only when the screen shows, as the next checks require.
    EXPECT_TRUE(hub->isLevelEnd);

    // Stops 3 frames before the delay is over, and the next Run goes 3 frames past it. For a delay
    // of 4 s that is 3.95 s and then 4.05 s, which pins the delay down from both sides.
    Run(d.delay - 0.05);
    EXPECT_FALSE(SessionManager::LEVEL_END);
    EXPECT_FALSE(complete->gameObject().activeSelf());
    EXPECT_FALSE(fail->gameObject().activeSelf());

    Run(0.1);
    EXPECT_TRUE(SessionManager::LEVEL_END);
    LevelCompleteFail* shown = d.completes ? complete : fail;
    LevelCompleteFail* other = d.completes ? fail : complete;
    EXPECT_TRUE(shown->gameObject().activeSelf());
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_TRUE(hub->cameraLevelComplete->activeSelf() == d.completes);
    EXPECT_TRUE(hub->cameraLevelFail->activeSelf() != d.completes);
    // A row without a hint must find the marker text that BuildScreens put there.
    EXPECT_EQ(HintShown(), d.hint.empty() ? "(no hint)" : d.hint);
    EXPECT_FALSE(hud->gameObject().activeSelf());
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(mainCamera->GetComponent<Camera>()->farClipPlane, 1);
    EXPECT_EQ(Analytics(d.completes ? "DeerHuntCompleted_1" : "DeerHunt_Failed_1"), 1);

    // The interstitial follows (3 s after completion, 1 s after failure); the level goes 1 s after the screen.
    const int interstitials = Interstitials(2);
    // The screen has been up for about 0.05 s already, so this reaches 1.1 s, past the level's
    // removal. The next 2 s reach 3.1 s, past the later of the two advert times, so one count fits
    // both outcomes.
    Run(1.05);
    EXPECT_FALSE(Current()->gameObject().activeSelf());
    Run(2);
    EXPECT_EQ(Interstitials(2), interstitials + 1);
}

INSTANTIATE_TEST_SUITE_P(Decisions, LevelEndTest, ::testing::ValuesIn(decisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayManagerTest, DeathViewsShowTheDeathCameraAndTheWeaponModel) {
    for (bool laser : {true, false}) {
        SCOPED_TRACE(laser ? "laser" : "animal");
        SessionManager::currentSelectedGunIndex = 3;
        Build();
        // Slot 1 holds the one rifle of the rig, and that rifle owns the scope overlay that the
        // death view has to hide.
        weapons->SelectWeapon(1);
        PressStart();
        scopeOverlay->SetActive(true);
        // The counter keeps rising across rows, so the check is made against its value before the
        // death.
        const int vibrations = Device::vibrationCount();
        if (laser) hub->OnCharacterDied();
        else hub->OnPlayerDeath_AK(Animal("Bear"));
        EXPECT_TRUE(sounds->glassBreak->isPlaying());
        EXPECT_FALSE(hub->cameras[1]->enabled());
        EXPECT_FALSE(scopeOverlay->activeSelf());
        EXPECT_TRUE(hud->mirrorImage->activeSelf());
        EXPECT_TRUE(hud->bloodImage->activeSelf());
        EXPECT_TRUE(deathCam->activeSelf());
        EXPECT_TRUE(weaponModels[2]->activeSelf());
        EXPECT_FALSE(weaponModels[0]->activeSelf());
        EXPECT_EQ(Device::vibrationCount(), vibrations + 1);
        EXPECT_EQ(player->dead(), laser);  // only the laser applies the damage
        Restart();
    }
}

TEST_F(GamePlayManagerTest, HeadshotLevelFailsWhenTheLastAnimalGoesWithoutEnoughHeadshots) {
    // Three headshots are needed and three animals exist, so a single body shot already puts the
    // target out of reach. The level still goes on until the last animal is gone.
    chapterSpecs[0].levels[0].totalKillCount = 3;
    Build();
    PressStart();
    GameObject* first = Animal("Deer1", AnimalTypeEnum::TARGET, true);
    GameObject* second = Animal("Deer2", AnimalTypeEnum::TARGET, true);
    GameObject* third = Animal("Deer3", AnimalTypeEnum::TARGET, true);
    Kill(first, true);
    Kill(second, false);  // a body shot: not counted, but animals are left
    EXPECT_EQ(Current()->killCount, 1);
    EXPECT_FALSE(hub->isLevelEnd);
    EXPECT_EQ(hud->killCountText->text, "1/3");
    // The third animal brings the count to 2 of 3 and empties the list. With nothing left to
    // shoot, the level fails although this last shot was a good one.
    Kill(third, true);
    EXPECT_EQ(Current()->killCount, 2);
    EXPECT_TRUE(Current()->_animals.empty());
    Run(3.05);
    EXPECT_TRUE(fail->gameObject().activeSelf());
    EXPECT_EQ(HintShown(), "You MISSED the HEADSHOT, TRY AGAIN.");
}

TEST_F(GamePlayManagerTest, TheFirstSequenceToFinishShowsItsScreenAndTheOtherDoesNothing) {
    chapterSpecs[0].levels[0] = Hostage();
    chapterSpecs[0].levels[0].totalKillCount = 1;
    Preferences::SetInt(Constants::coins, 0);
    Build();
    PressStart();
    // The hostage level's target kill first (completion after 4 s), then a wasted bullet (failure after 1.5 s).
    Current()->isHostageLevel = true;
    Kill(Animal("Deer"));
    // Two sequences are now waiting: completion due at 4 s and failure due at 1.5 s. Whichever
    // comes first decides the level, not whichever was started first.
    WeaponBehavior::OnFirstShotMissed.Raise();
    Run(1.55);
    EXPECT_TRUE(fail->gameObject().activeSelf());
    EXPECT_EQ(HintShown(), "You wasted the Bullet!");
    // Runs on to 4.55 s, past the time the completion was due. It must then show no screen, pay no
    // coins and send no event.
    Run(3);
    EXPECT_FALSE(complete->gameObject().activeSelf());
    EXPECT_EQ(Preferences::GetInt(Constants::coins), 0);
    EXPECT_EQ(Analytics("DeerHuntCompleted_1"), 0);
    EXPECT_EQ(Analytics("DeerHunt_Failed_1"), 1);
}

TEST_F(GamePlayManagerTest, AHostageLevelFailsOnAPersonsDeathWhileTheHostageLives) {
    chapterSpecs[0].levels[0] = Hostage();
    chapterSpecs[0].levels[0].totalKillCount = 1;
    Build();
    auto* hostage = Current()->gameObject().AddComponent<StandInHostage>();
    PressStart();
    hub->OnPersonDied();  // this kill also meets the objective
    EXPECT_EQ(Current()->killCount, 1);
    Run(1.55);
    EXPECT_TRUE(fail->gameObject().activeSelf());
    EXPECT_EQ(HintShown(), "Rescue The Hostage First!");
    // Takes the clock to 3.55 s, beyond the 3 s after which a person's death would have completed
    // the level.
    Run(2);
    EXPECT_FALSE(complete->gameObject().activeSelf());
    // A person's death leaves the hostage unalarmed; in the next test it is a target's death that
    // raises the alarm.
    EXPECT_EQ(hostage->alarms, 0);
}

TEST_F(GamePlayManagerTest, ATargetsDeathAlarmsTheHostageAndEndsTheWastedBulletRule) {
    chapterSpecs[0].levels[0] = Hostage();
    chapterSpecs[0].levels[0].totalKillCount = 3;
    Build();
    auto* hostage = Current()->gameObject().AddComponent<StandInHostage>();
    PressStart();
    Kill(Animal("Deer"));
    EXPECT_EQ(hostage->alarms, 1);
    WeaponBehavior::OnFirstShotMissed.Raise();  // only the alert now
    EXPECT_TRUE(sounds->alert->isPlaying());
    EXPECT_FALSE(hub->isLevelEnd);
    // With the hostage dead, a person's death is just a kill.
    Current()->isHostageLevel = true;
    hostage->alive = false;
    hub->OnPersonDied();
    EXPECT_FALSE(hub->isLevelEnd);
    // The deer was the first kill and the person the second, against a target of 3, so the level
    // goes on.
    EXPECT_EQ(Current()->killCount, 2);
}

TEST_F(GamePlayManagerTest, DecisionsAfterTheLevelEndedAreIgnored) {
    Build();
    PressStart();
    // The countdown ends the level first. The three decisions after it each carry another hint or
    // a shorter delay, and the laser would also kill the player, so each would show if it got
    // through.
    hub->OnTimeFinished();
    AnimalBehaviour::OnAnimalEscaped.Raise(Animal("Deer"));
    hub->SimpleVehicle_OnHunterCarDestination();
    hub->OnCharacterDied();
    Run(3.05);
    EXPECT_EQ(HintShown(), "TOO SLOW! HURRY UP NEXT TIME");
    EXPECT_FALSE(player->dead());
    EXPECT_EQ(Analytics("DeerHunt_Failed_1"), 1);
}

// ---- rewards, unlocking and the skip ----

TEST_F(GamePlayManagerTest, CompletionPaysTheRewardsAndUnlocksTheNextLevelOnce) {
    Preferences::SetInt(Constants::coins, 100);
    Preferences::SetInt(Constants::kills, 7);
    chapterSpecs[0].levels[0].totalKillCount = 2;
    Build();
    PressStart();
    Kill(Animal("Deer1"));
    Kill(Animal("Deer2"));
    Kill(Animal("Deer3"));  // one more than the target: the stored total rises by the target
    Run(4.05);
    ASSERT_TRUE(complete->gameObject().activeSelf());
    // 100 stored plus the reward of 150. The kills below go from 7 to 9 for a target of 2,
    // although three animals died.
    EXPECT_EQ(Preferences::GetInt(Constants::coins), 250);
    EXPECT_EQ(Preferences::GetInt(Constants::xp), 40);
    EXPECT_EQ(Preferences::GetInt(Constants::kills), 9);
    // The key ends in the chapter's index, and the value is the number of levels open: finishing
    // the first one opens the second.
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked0"), 2);
    Run(2);
    // The screen shows this level's reward and not the new total of 250.
    EXPECT_EQ(complete->txt_coins->text, "150");
}

TEST_F(GamePlayManagerTest, CompletingAnOlderLevelUnlocksNothing) {
    // The second level is open already, so finishing the first again must not push the number to
    // 3.
    Preferences::SetInt("LevelsUnlocked0", 2);
    chapterSpecs[0].levels[0].totalKillCount = 1;
    Build();
    PressStart();
    Kill(Animal("Deer"));
    Run(4.05);
    ASSERT_TRUE(complete->gameObject().activeSelf());
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked0"), 2);
}

TEST_F(GamePlayManagerTest, SkippingALevelUnlocksAndStartsTheNext) {
    SessionManager::currentChapterNumber = 1;
    Build();
    // Pausing first stops the clock, so the later check that time runs again has something to
    // prove.
    GamePlayUIManager::OnPauseBtnEvent.Raise();
    SessionManager::LEVEL_END = true;
    hub->WatchVideoToSkipLevel();
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked1"), 2);
    EXPECT_EQ(SessionManager::currentLevelNumber, 1);
    EXPECT_EQ(SessionManager::loadingSceneIndex, Constants::SceneNameEnum::GamePlayScene);
    EXPECT_FALSE(SessionManager::LEVEL_END);
    EXPECT_EQ(Time::timeScale(), 1);
    // Skipping an older level only moves on.
    Preferences::SetInt("LevelsUnlocked1", 5);
    hub->WatchVideoToSkipLevel();
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked1"), 5);
    // The number of open levels stays at 5 because it is already higher than the skip would set,
    // while the current level still moves from 1 to 2.
    EXPECT_EQ(SessionManager::currentLevelNumber, 2);
}

TEST_F(GamePlayManagerTest, EndScreenButtonsSetTheSessionForTheNextScene) {
    using Scene = Constants::SceneNameEnum;
    struct Case {
        std::string tag;
        int level;
        int screenNo;
        bool levelSelection;
        Scene next;
        int nextPresses;
    };
    // The retry row keeps the planted 9 and true, home resets both, and next depends on the level:
    // index 3 leads to screen 6, index 4 to screen 1 with level selection on. Only next adds to
    // the stored count of presses.
    const std::vector<Case> cases = {
        {std::string(Constants::TAG_BTN_LVLEND_RETRY), 0, 9, true, Scene::GamePlayScene, 0},
        {std::string(Constants::TAG_BTN_LVLEND_HOME), 0, 0, false, Scene::MenuScene, 0},
        {std::string(Constants::TAG_BTN_LVLEND_NEXT), 3, 6, false, Scene::MenuScene, 1},
        {std::string(Constants::TAG_BTN_LVLEND_NEXT), 4, 1, true, Scene::MenuScene, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " level " + std::to_string(c.level));
        // Removes what an earlier row stored, so that each row counts its presses from zero.
        Preferences::DeleteKey(Constants::levelNextPresses);
        // The default chapter has two levels, while the rows go up to index 4.
        chapterSpecs[0].levels.resize(5);
        SessionManager::currentLevelNumber = c.level;
        Build();
        Current()->gameObject().SetActive(false);  // as the level end leaves it
        SessionManager::LEVEL_END = true;
        // Planted values: a button that leaves a setting alone shows them unchanged, and one that
        // sets it has to overwrite them. The splash scene is no row's result, so the scene must
        // really be chosen.
        SessionManager::screenNo = 9;
        SessionManager::shouldEnableLevelSelection = true;
        SessionManager::loadingSceneIndex = Scene::SplashScene;

        const int restarts = Analytics("LevelRestartedChapter_DeerHunt_" + std::to_string(c.level + 1));
        LevelCompleteFail::OnLevelEndBtnEvent.Raise(Button(c.tag));

        EXPECT_FALSE(SessionManager::LEVEL_END);
        EXPECT_EQ(SessionManager::screenNo, c.screenNo);
        EXPECT_EQ(SessionManager::shouldEnableLevelSelection, c.levelSelection);
        EXPECT_EQ(SessionManager::loadingSceneIndex, c.next);
        EXPECT_EQ(SessionManager::currentLevelNumber, c.level);
        EXPECT_EQ(Preferences::GetInt(Constants::levelNextPresses), c.nextPresses);
        EXPECT_EQ(Analytics("LevelRestartedChapter_DeerHunt_" + std::to_string(c.level + 1)),
                  restarts + (c.next == Scene::GamePlayScene ? 1 : 0));
        // The next button opens the level again for the cards of levels 0..3.
        EXPECT_EQ(Current()->gameObject().activeSelf(), c.screenNo == 6);
        Restart();
    }
}

// ---- free hunting ----

TEST_F(GamePlayManagerTest, LeavingAFreeHuntSendsItsKillBucket) {
    chapterSpecs[0].isFreeMode = true;
    struct Case {
        int kills;
        const char* event;
    };
    // A bucket is named after its upper bound, which it does not include: 9 kills fall in 10, but
    // 10 kills fall in 20. From 2000 on there is no bound, and the name gets a plus sign.
    for (const Case& c : {Case{0, "AnimalsKilled_10"}, Case{9, "AnimalsKilled_10"}, Case{10, "AnimalsKilled_20"},
                          Case{74, "AnimalsKilled_75"}, Case{1999, "AnimalsKilled_2000"},
                          Case{2000, "AnimalsKilled_2000+"}}) {
        SCOPED_TRACE(c.kills);
        Build();
        Current()->killCount = c.kills;
        const int before = Analytics(c.event);
        const int leavingBanners = Banners(1);
        // Switching the hub off stands for leaving the scene, and the bucket is sent as part of
        // that.
        hub->gameObject().SetActive(false);
        EXPECT_EQ(Analytics(c.event), before + 1);
        EXPECT_EQ(DriverHooks::Current().LastAnalyticsEvent(), c.event);
        EXPECT_EQ(Banners(1), leavingBanners + 1);
        Restart();
    }
    chapterSpecs[0].isFreeMode = false;
    Build();
    hub->gameObject().SetActive(false);
    // An ordinary level sends no bucket on leaving, so the event from its start is still the
    // latest.
    EXPECT_EQ(DriverHooks::Current().LastAnalyticsEvent(), "DeerHuntStarted_1");
}

TEST_F(GamePlayManagerTest, FreeHuntOffersTheAdAfterTheFifthKillOnly) {
    chapterSpecs[0].isFreeMode = true;
    Build();
    PressStart();
    for (int kill = 1; kill <= 12; ++kill) {
        SCOPED_TRACE(kill);
        Animal("Spare");  // keeps the list from running empty
        Kill(Animal("Deer"));
        // The offer comes about a second after the kill, so the check waits just past that.
        Run(1.05);
        EXPECT_EQ(adTimer->activeSelf(), kill == 5);
        // Hidden again after every kill, so that an offer repeated at a later kill would be
        // noticed.
        adTimer->SetActive(false);
    }
    // Twelve kills end nothing here: a free hunt has no target, and the readout shows the bare
    // count.
    EXPECT_EQ(hud->killCountText->text, "12");
    EXPECT_FALSE(hub->isLevelEnd);
}

TEST_F(GamePlayManagerTest, FreeHuntSendsANewPackWhenTheLastAnimalFalls) {
    chapterSpecs[0].isFreeMode = true;
    Build();
    GameObject* pack = Make("DeerPack", nullptr, false);
    Make("Deer", pack);
    // With a single template in the list, whichever pack is chosen has to be this one.
    hub->animalPacks = {pack};
    PressStart();
    Kill(Animal("Deer"));
    std::vector<GameObject*> packs;
    // The hub gives no handle to the pack it makes, so the copy is looked for by name; "(Clone)"
    // tells it from the template.
    for (GameObject* object : GameObject::AllObjects(true))
        if (object->name() == "DeerPack(Clone)") packs.push_back(object);
    EXPECT_EQ(packs.size(), 1u);
    EXPECT_EQ(hud->killCountText->text, "1");
}

TEST_F(GamePlayManagerTest, KillsCountedOutsideFreeHuntingNeverOfferTheAd) {
    // High enough that six kills leave the level running; they still pass the fifth, where a free
    // hunt would make its offer.
    chapterSpecs[0].levels[0].totalKillCount = 10;
    Build();
    PressStart();
    for (int kill = 1; kill <= 6; ++kill) {
        Kill(Animal("Deer"));
        Run(1.05);
        EXPECT_FALSE(adTimer->activeSelf());
    }
    // The count behind the offer does not move at all outside free hunting, so these kills cannot
    // bring a later offer closer.
    EXPECT_EQ(hub->counter, 0);
}

// ---- free-roaming animals ----

TEST_F(GamePlayManagerTest, FreeRoamingAnimalsAreJudgedLikePathFollowingOnes) {
    struct Case {
        const char* name;
        AnimalTypeEnum type;
        bool headshotOnly, headshot;
        bool completes;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {"target", AnimalTypeEnum::TARGET, false, false, true, ""},
        {"spared", AnimalTypeEnum::OTHER, false, false, false, "You Killed the Wrong Animal!"},
        {"headshot rule kept", AnimalTypeEnum::TARGET, true, true, true, ""},
        {"headshot rule broken", AnimalTypeEnum::TARGET, true, false, false, "You MISSED the HEADSHOT, TRY AGAIN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chapterSpecs[0].levels[0].totalKillCount = 1;
        Build();
        PressStart();
        GameObject* bear = Make("Bear", &Current()->gameObject());
        auto* behaviour = bear->AddComponent<AdvancedAnimalBehaviour>();
        behaviour->type = c.type;
        behaviour->HeadshotKill = c.headshotOnly;
        bear->AddComponent<QorvanAnimalDamage>();
        Current()->_animals.push_back(bear);
        Kill(bear, c.headshot);
        Run(4.1);
        EXPECT_TRUE(SessionManager::LEVEL_END);
        EXPECT_EQ(complete->gameObject().activeSelf(), c.completes);
        if (!c.completes) {
            EXPECT_EQ(HintShown(), c.hint);
        }
        Restart();
    }
}

TEST_F(GamePlayManagerTest, AChargingAnimalThatKillsThePlayerStopsAndAttacks) {
    Build();
    PressStart();
    GameObject* bear = Make("Bear", &Current()->gameObject());
    auto* animation = bear->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Attack";
    clip.length = 1;
    animation->AddClip(clip);
    auto* agent = bear->AddComponent<NavMeshAgent>();
    auto* behaviour = bear->AddComponent<AdvancedAnimalBehaviour>();
    hub->OnPlayerDeath_AK(bear);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Attack);
    EXPECT_TRUE(animation->IsPlaying("Attack"));
    EXPECT_TRUE(deathCam->activeSelf());
    Run(2.05);
    EXPECT_EQ(HintShown(), "You are DEAD, The Hunter Becomes the HUNTED");
}

TEST_F(GamePlayManagerTest, TheLevelsWaypointsJoinTheHubsAndThePlayerIsTheCameraControlsCamera) {
    GameObject* holder = nullptr;
    GameObject* look = nullptr;
    beforeHubWakes = [&] {
        hub->waypoints = {&Make("SharedWaypoint")->transform()};
        holder = Make("Waypoints", &levels[0][0]->gameObject());
        for (int i = 0; i < 3; ++i) Make("W" + std::to_string(i), holder);
        look = Make("Look", rig);
        look->AddComponent<Camera>();
        look->AddComponent<CameraControl>();
    };
    Build();
    ASSERT_EQ(hub->Waypoints().size(), 4u);
    EXPECT_EQ(hub->Waypoints()[0]->gameObject().name(), "SharedWaypoint");
    EXPECT_EQ(hub->Waypoints()[3].Get(), holder->transform().children()[2]);
    EXPECT_EQ(hub->PlayerCamera(), look->GetComponent<Camera>());
}

} // namespace

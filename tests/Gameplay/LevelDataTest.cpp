// Level and chapter data: a level's start, alarm and bullet-time freeze over its animals and path
// movers; the level record and its countdown; the objective record; chapters, level cards and the
// shared level record in scene data; the level list's scroll to the last open card.
#include "Gameplay/LevelContentRatio.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelAnimal.h"
#include "Gameplay/Levels/LevelInfo.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Gameplay/Levels/ObjectiveScreenModel.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollRect.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Kind = LevelAnimal::Kind;

/// What the stand-in animals were asked, in order: "start Deer", "alert Deer", "slow Deer".
std::vector<std::string> journal;

/// Stands in for the animal behaviours: records each call the level makes.
template <Kind K>
class StandInAnimal final : public Component, public LevelAnimal {
public:
    Kind AnimalKind() const override { return K; }
    void startAnimalBehaviour() override { Note("start"); }
    void onAlert() override { Note("alert"); }
    void SlowDown() override { Note("slow"); }

private:
    // Adds the game object's name to the call, and a " roaming" suffix for the free-roaming kind.
    // An object carrying two behaviours then shows which one was asked: "start Elk" is the
    // path-following one, "start Elk roaming" the other.
    void Note(const std::string& call) const {
        journal.push_back(call + " " + name() + (K == Kind::FreeRoaming ? " roaming" : ""));
    }
};
using CommonAnimal = StandInAnimal<Kind::Common>;
using PathAnimal = StandInAnimal<Kind::PathFollowing>;
using RoamingAnimal = StandInAnimal<Kind::FreeRoaming>;

// Builds a bare level in code, with no scene file. Members are initialised in declaration order,
// and this order matters: the engine exists before the first game object, and the root before the
// LevelScript added to it. Tests fill the level's lists through Animal and Mover, then compare the
// journal.
class LevelScriptTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* root = GameObject::Create("Level1");
    LevelScript* level = root->AddComponent<LevelScript>();

    // The journal is shared by the whole file, so entries left by an earlier test would otherwise
    // show up in this one's comparison.
    void SetUp() override { journal.clear(); }

    // Creates a child of the level carrying the given behaviour and puts it in _animals. Pass
    // false for listed when the animal belongs in _otherAnimals; the caller then adds the returned
    // object there itself.
    template <class Behaviour>
    GameObject* Animal(const std::string& name, bool listed = true) {
        GameObject* animal = GameObject::Create(name, &root->transform());
        animal->AddComponent<Behaviour>();
        if (listed) level->_animals.push_back(animal);
        return animal;
    }
    // Creates a mover under the level with a straight route of its own, 100 units along z, and
    // lists it in _sMs whether or not it is enabled. The level therefore has to sort out the
    // disabled ones itself.
    PathMover* Mover(const std::string& name, bool enabled = true) {
        GameObject* routeObject = GameObject::Create(name + "Route");
        routeObject->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 0, 100}};
        auto* mover = GameObject::Create(name, &root->transform())->AddComponent<PathMover>();
        mover->route = routeObject->GetComponent<WaypointRoute>();
        mover->SetEnabled(enabled);
        level->_sMs.push_back(mover);
        return mover;
    }
    // Steps the engine in frames of 0.1 s. The small slack absorbs rounding in the running sum:
    // ten additions of 0.1 come to slightly less than 1, so without it Run(1) would take an
    // eleventh frame.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) engine.RunFrame(0.1);
    }
};

// ---- start of play ----

TEST_F(LevelScriptTest, StartGameStartsAnimalsThenOtherAnimalsThenEnabledMovers) {
    Animal<PathAnimal>("Deer");
    Animal<RoamingAnimal>("Boar");
    Animal<CommonAnimal>("Crow");  // neither behaviour that starts: skipped
    // An object without any animal behaviour and a null entry both sit in the list, ahead of the
    // other animals; the start has to pass over them and still reach Rabbit.
    level->_animals.push_back(GameObject::Create("Rock", &root->transform()));
    level->_animals.push_back(nullptr);
    level->_otherAnimals.push_back(Animal<PathAnimal>("Rabbit", false));
    PathMover* jeep = Mover("Jeep");
    PathMover* parked = Mover("Parked", false);

    level->startGame();

    // Comparing the entire journal checks order and absence together: an extra entry for Crow, or
    // Rabbit ahead of Boar, would make the lists differ.
    EXPECT_EQ(journal, (std::vector<std::string>{"start Deer", "start Boar roaming", "start Rabbit"}));
    EXPECT_TRUE(jeep->isMoving());
    EXPECT_FALSE(parked->isMoving());
}

TEST_F(LevelScriptTest, AnAlertedLevelAlarmsItsListedAnimalsAtStart) {
    Animal<PathAnimal>("Deer");
    Animal<CommonAnimal>("Crow");
    level->_otherAnimals.push_back(Animal<PathAnimal>("Rabbit", false));
    level->isAlerted = true;

    level->startGame();

    // Both starts come before the first alarm. Rabbit is started but not alarmed, because it is in
    // _otherAnimals, while Crow is alarmed although it has no start of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"start Deer", "start Rabbit", "alert Deer", "alert Crow"}));
}

// The behaviour that starts an animal is also the one that is alarmed and frozen: an animal whose
// path-following behaviour is switched off lives through its free-roaming one.
TEST_F(LevelScriptTest, TheRunningBehaviourIsStartedAlarmedAndFrozen) {
    struct Case {
        const char* name;
        bool pathEnabled, roamingEnabled;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"both enabled", true, true, {"start Elk", "alert Elk", "slow Elk"}},
        {"path off", false, true, {"start Elk roaming", "alert Elk roaming", "slow Elk roaming"}},
        // Starting brings a disabled free-roaming behaviour to life; it is alarmed and frozen once enabled.
        {"both off", false, false, {"start Elk roaming"}},
        {"roaming off", true, false, {"start Elk", "alert Elk", "slow Elk"}},
    };
    for (const Case& c : cases) {
        // The cases share one level, so what the previous one left behind is undone first. The
        // slow-motion flag matters most: the freeze sets it and alarms are ignored while it is
        // set, so the next case would lose its "alert" entry.
        journal.clear();
        level->_animals.clear();
        level->isSlowMotion = false;
        GameObject* elk = Animal<PathAnimal>("Elk");
        elk->GetComponent<PathAnimal>()->SetEnabled(c.pathEnabled);
        // Both behaviours sit on the same object, so the enabled flags alone decide which of them
        // the level picks.
        elk->AddComponent<RoamingAnimal>()->SetEnabled(c.roamingEnabled);

        level->startGame();
        level->alertAllcharacters();
        level->SlowDownEnvironment();

        EXPECT_EQ(journal, c.expected) << c.name;
        // Removes this case's Elk and runs a frame before the next case creates another of the
        // same name under the same level.
        Destroy(elk);
        engine.RunFrame(0.1);
    }
}

// ---- alarm and bullet time ----

TEST_F(LevelScriptTest, AlarmReachesOnlyAnimalsStillListedAndAwake) {
    Animal<PathAnimal>("Deer");
    GameObject* dead = Animal<PathAnimal>("Shot");
    GameObject* gone = Animal<PathAnimal>("Destroyed");
    GameObject* asleep = Animal<PathAnimal>("Inactive");
    Animal<RoamingAnimal>("Boar");
    level->_otherAnimals.push_back(Animal<PathAnimal>("Rabbit", false));
    std::erase(level->_animals, Ref<GameObject>(dead));  // what the level end does with a dead animal
    // Unlike Shot, the destroyed and the inactive animal are not taken out of _animals, so the
    // alarm itself has to pass over them.
    Destroy(gone);
    asleep->SetActive(false);
    engine.RunFrame(0.1);

    // The level was not started here: the alarm works from the list and the state of the animals,
    // not from an earlier startGame. Rabbit stays out of the result because it is in
    // _otherAnimals.
    level->alertAllcharacters();

    EXPECT_EQ(journal, (std::vector<std::string>{"alert Deer", "alert Boar roaming"}));
}

TEST_F(LevelScriptTest, BulletTimeFreezesAnimalsPausesMoversAndSilencesLaterAlarms) {
    Animal<PathAnimal>("Deer");
    GameObject* dead = Animal<RoamingAnimal>("Shot");
    Animal<CommonAnimal>("Crow");  // only alarmed, never frozen
    level->_otherAnimals.push_back(Animal<PathAnimal>("Rabbit", false));
    PathMover* jeep = Mover("Jeep");
    PathMover* parked = Mover("Parked", false);
    level->startGame();
    Destroy(dead);
    // A shot's alarm that falls due after the freeze.
    level->Invoke("alarm", 1.0, [this] { level->alertAllcharacters(); });
    // Half a second gets the jeep under way yet stays short of the alarm due at 1 s. Clearing the
    // journal afterwards drops the start entries, leaving what the freeze and later calls add.
    Run(0.5);
    journal.clear();

    level->SlowDownEnvironment();
    // Taken right after the freeze and before more frames run, so movement during the next two
    // seconds would show as a difference.
    const Vector3 frozenAt = jeep->transform().position();
    // Two more seconds carry the clock past the pending alarm, which falls due about half a second
    // after the freeze.
    Run(2);

    EXPECT_TRUE(level->isSlowMotion);
    // One entry covers several rules: Rabbit is not in _animals, Shot is destroyed, Crow is of the
    // common kind, and the late alarm would have added "alert Deer" had it got through.
    EXPECT_EQ(journal, std::vector<std::string>{"slow Deer"});
    EXPECT_TRUE(jeep->isPaused());
    EXPECT_EQ(jeep->transform().position(), frozenAt);  // paused with no resume delay: it stays put
    EXPECT_FALSE(parked->isMoving());
}

TEST_F(LevelScriptTest, StopsMsStopsEnabledMoversOnly) {
    PathMover* jeep = Mover("Jeep");
    PathMover* parked = Mover("Parked", false);
    jeep->StartMove();
    // Started directly, since startGame passes over disabled movers. A disabled mover that is
    // already moving is what tells "left alone" from "stopped" below.
    parked->StartMove();

    level->stopsMs();

    EXPECT_FALSE(jeep->isMoving());
    EXPECT_TRUE(parked->isMoving());
}

// ---- the level record ----

TEST(LevelRecordTest, TimeLimitGivesTheCountdown) {
    Engine engine;
    auto* record = GameObject::Create("Record")->AddComponent<Level>();
    struct Case {
        int timeLimit;
        bool countdown;
        int minutes, seconds;
    };
    // The limit is in seconds and splits by 60: 75 gives 1:15 and 95 gives 1:35, with 60 and 59 on
    // either side of the full minute. Zero and negative limits mean no countdown and must read
    // 0:00; a bare remainder would turn -30 into -30 seconds.
    for (const Case& c : {Case{0, false, 0, 0}, Case{-30, false, 0, 0}, Case{75, true, 1, 15},
                          Case{95, true, 1, 35}, Case{60, true, 1, 0}, Case{59, true, 0, 59}}) {
        record->timeLimit = c.timeLimit;
        EXPECT_EQ(record->HasCountdown(), c.countdown) << c.timeLimit;
        EXPECT_EQ(record->CountdownMinutes(), c.minutes) << c.timeLimit;
        EXPECT_EQ(record->CountdownSeconds(), c.seconds) << c.timeLimit;
    }
}

TEST(LevelRecordTest, ObjectiveRecordTakesTheTextAndRewards) {
    Engine engine;
    auto* record = GameObject::Create("Record")->AddComponent<Level>();
    record->objectiveString = "Hunt 2 deer before they run";
    record->XPReward = 150;
    record->coinsReward = 400;

    const ObjectiveScreenModel model(*record);

    EXPECT_EQ(model.objectiveTxt, "Hunt 2 deer before they run");
    EXPECT_EQ(model.rewardXP, 150);
    EXPECT_EQ(model.coins, 400);
}

TEST(LevelRecordTest, TheObjectiveStatesTheStakes) {
    struct Case {
        const char* name;
        int targets, headshots, timeLimit;
        bool freeHunt;
        const char* line;
    };
    const Case cases[] = {
        {"targets only", 2, 0, 0, false, "Targets: 2"},
        {"with a countdown", 3, 0, 95, false, "Targets: 3 \u00b7 Time: 1:35"},
        {"seconds keep two digits", 3, 0, 60, false, "Targets: 3 \u00b7 Time: 1:00"},
        {"every target by a headshot", 1, 1, 0, false, "Targets: 1 \u00b7 Headshot only"},
        {"some targets by a headshot", 3, 1, 75, false, "Targets: 3 \u00b7 Time: 1:15 \u00b7 Headshot only: 1 of them"},
        {"a free hunt", 0, 0, 0, true, "Free hunt: no targets, no clock"},
    };
    Engine engine;
    auto* record = GameObject::Create("Record")->AddComponent<Level>();
    for (const Case& c : cases) {
        record->totalKillCount = c.targets;
        record->timeLimit = c.timeLimit;
        ObjectiveScreenModel model(*record);
        model.headshotTargets = c.headshots;
        model.freeHunt = c.freeHunt;
        EXPECT_EQ(model.StakesLine(), c.line) << c.name;
    }
}

// ---- scene data ----

/// A gameplay scene and a menu scene that share one level record file.
class LevelSceneDataTest : public ::testing::Test {
protected:
    // Declared before the engine so that it outlives it: members are destroyed in reverse order,
    // and the engine takes its assets from this folder. SetUp creates the engine once the files
    // are written.
    TestSupport::TempFolder assets;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        assets.Write("levels/Hunt_2.json", R"({"object": {"name": "Hunt_2", "components": [
            {"type": "Level", "weatherType": "Snowfall", "objectiveString": "Kill the stag", "coinsReward": 500,
             "XPReward": 120, "totalKillCount": 1, "recommendedWeapon": 3, "timeLimit": 75}]}})");
        // Level1 has no levelData and stands for a level without a record; Level2, at index 1,
        // names the shared file. Both start inactive. The stag is listed as an animal and as a
        // mover, but its one component is a PathMover.
        assets.Write("scenes/GamePlayScene.json", R"({"objects": [
            {"name": "Chapters", "components": [{"type": "ChapterScript", "isFreeMode": false, "ModeName": "Hunting",
              "levelArray": ["/Levels/Level1", "/Levels/Level2"]}]},
            {"name": "StagRoute", "components": [{"type": "WaypointRoute", "points": [[0, 0, 0], [0, 0, 50]]}]},
            {"name": "Levels", "children": [
              {"name": "Level1", "active": false, "components": [{"type": "LevelScript"}]},
              {"name": "Level2", "active": false, "components": [
                {"type": "LevelScript", "levelData": "template:levels/Hunt_2.json", "minCamRot": [-20, -60],
                 "maxCamRot": [15, 60], "playerSpawn": "/Levels/Level2/Spawn", "_animals": ["/Levels/Level2/Stag"],
                 "_sMs": ["/Levels/Level2/Stag"], "isDay": true, "isAlerted": false}],
               "children": [
                 {"name": "Spawn", "position": [3, 1, -4]},
                 {"name": "Stag", "components": [{"type": "PathMover", "route": "/StagRoute", "speed": 2}]}]}]}]})");
        // LevelInfo has a field of its own called type, so this entry names its class under
        // "component" and leaves "type" to the card's data.
        assets.Write("scenes/MenuScene.json", R"({"objects": [
            {"name": "Cards", "children": [
              {"name": "Card2", "components": [{"type": "Button"},
                {"component": "LevelInfo", "levelData": "template:levels/Hunt_2.json", "type": "PredatorHunt",
                 "LevelNumber": 1}]}]}]})");
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = assets.root.string()});
    }
    // Loads the gameplay scene afresh at each call and returns the level at a zero-based index, so
    // 1 is Level2. The load is checked with EXPECT because gtest's ASSERT macros return without a
    // value and cannot be used in a function that returns one.
    LevelScript* GameplayLevel(int number) {
        EXPECT_EQ(engine->scenes.LoadNow("GamePlayScene"), "");
        auto* chapter = GameObject::Find("/Chapters")->GetComponent<ChapterScript>();
        return chapter->LevelScriptAt(number);
    }
};

TEST_F(LevelSceneDataTest, ChapterPicksLevelsWhoseRecordComesFromTheLevelFile) {
    ASSERT_EQ(engine->scenes.LoadNow("GamePlayScene"), "");
    auto* chapter = GameObject::Find("/Chapters")->GetComponent<ChapterScript>();
    EXPECT_EQ(chapter->ModeName, "Hunting");
    // The chapter has two levels, so 2 is the first index past the end; an index outside the array
    // on either side gives null.
    EXPECT_EQ(chapter->LevelScriptAt(2), nullptr);
    EXPECT_EQ(chapter->LevelScriptAt(-1), nullptr);
    LevelScript* level = chapter->LevelScriptAt(1);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->gameObject().activeSelf());

    const Level* record = level->levelData.Get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->weatherType, WeatherType::Snowfall);
    EXPECT_EQ(record->objectiveString, "Kill the stag");
    EXPECT_EQ(record->coinsReward, 500);
    EXPECT_EQ(record->XPReward, 120);
    EXPECT_EQ(record->totalKillCount, 1);
    EXPECT_EQ(record->recommendedWeapon, 3);
    EXPECT_EQ(record->timeLimit, 75);
    EXPECT_EQ(level->minCamRot, Vector2(-20, -60));
    EXPECT_EQ(level->maxCamRot, Vector2(15, 60));
    EXPECT_EQ(level->playerSpawn->position(), Vector3(3, 1, -4));
    EXPECT_EQ(level->killCount, 0);
    // The level exists but its data names no record, so code that takes a level from a chapter
    // must expect a null levelData.
    EXPECT_EQ(chapter->LevelScriptAt(0)->levelData.Get(), nullptr);
}

TEST_F(LevelSceneDataTest, MenuCardReadsTheSameRecord) {
    // The record's address is taken before the menu scene replaces the gameplay scene. Finding the
    // same address on the card shows one shared object that outlives the scene, not an equal copy
    // read again from the file.
    const Level* gameplayRecord = GameplayLevel(1)->levelData.Get();
    ASSERT_EQ(engine->scenes.LoadNow("MenuScene"), "");
    auto* card = GameObject::Find("/Cards/Card2")->GetComponent<LevelInfo>();

    EXPECT_EQ(card->type, Leveltype::PredatorHunt);
    EXPECT_EQ(card->LevelNumber, 1);
    // LevelNumber counts from zero and the player sees it from one: 1 is shown as 2.
    EXPECT_EQ(card->ShownNumber(), 2);
    EXPECT_EQ(card->levelData.Get(), gameplayRecord);
    EXPECT_EQ(card->levelData->objectiveString, "Kill the stag");
}

// A free hunt changes the record's weather at every start; the change lasts for the run.
TEST_F(LevelSceneDataTest, ARecordChangedInPlayKeepsTheChangeAfterTheSceneReloads) {
    // Each call loads the scene again, so the second line reads through a new LevelScript. It
    // still finds Rainfall although the file says Snowfall, because the loaded record is reused.
    GameplayLevel(1)->levelData->weatherType = WeatherType::Rainfall;
    EXPECT_EQ(GameplayLevel(1)->levelData->weatherType, WeatherType::Rainfall);
}

TEST_F(LevelSceneDataTest, ScenesAndScriptsStartTheLevelByName) {
    LevelScript* level = GameplayLevel(1);
    // The scene keeps its levels inactive, so the level is switched on before it is started and
    // frames are run.
    level->gameObject().SetActive(true);

    ASSERT_EQ(SceneEvent::CallOperation(*level, "startGame", {}, {}), std::nullopt);
    // One second of frames at speed 2 takes the stag about 2 units along z; the check below asks
    // for 1.5, which leaves room for a short delay at the start.
    for (int i = 0; i < 60; ++i) engine->RunFrame(1.0 / 60.0);

    auto* stag = GameObject::Find("/Levels/Level2/Stag");
    EXPECT_TRUE(stag->GetComponent<PathMover>()->isMoving());
    EXPECT_GT(stag->transform().position().z, 1.5f);  // 2 units per second
}

// ---- the level list ----

TEST(LevelContentRatioTest, ScrollsToTheShareOfTheLastOpenCard) {
    struct Case {
        const char* name;
        std::vector<bool> open;
        bool adjustscreen;
        int expectedCard;
        float expectedPosition;
    };
    // The position is the index of the last open card divided by the number of cards: 2 / 5 = 0.4
    // with five, 3 / 4 = 0.75 with four. With adjustscreen set, the same 0.4 becomes 1.4.
    const std::vector<Case> cases = {
        {"first three of five", {true, true, true, false, false}, false, 2, 0.4f},
        {"first three of five, adjusted", {true, true, true, false, false}, true, 2, 1.4f},
        {"the last open card counts, not the first locked one", {true, false, true, false, false}, false, 2, 0.4f},
        {"all open", {true, true, true, true}, false, 3, 0.75f},
        {"none open: the scene's value stays", {false, false, false, false}, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* list = GameObject::Create("LevelList");
        // The list stays inactive until the scroll, the flag and the cards are all in place, so
        // the component does not come to life with half its data.
        list->SetActive(false);
        auto* scroll = list->AddComponent<ScrollRect>();
        auto* ratio = list->AddComponent<LevelContentRatio>();
        ratio->myscrollRect = scroll;
        ratio->adjustscreen = c.adjustscreen;
        for (bool open : c.open) {
            auto* card = GameObject::Create("Card", &list->transform())->AddComponent<Button>();
            card->interactable = open;
            ratio->LevelCards.push_back(card);
        }
        list->SetActive(true);
        engine.RunFrame(1.0 / 60.0);

        EXPECT_EQ(ratio->currentValue, c.expectedCard) << c.name;
        EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, c.expectedPosition) << c.name;
    }
}

// A negative kill target would complete a level before its first kill (and the HUD read "1/-2147483648").
TEST(LevelRecordTest, ARecordWithANegativeCountOrAMissingTerrainRecipeIsRefused) {
    struct Case {
        const char* component;
        const char* message;
    };
    const std::vector<Case> table = {
        {R"({"type": "Level", "totalKillCount": -2147483648})", "/Hunt: Level.totalKillCount: expected an integer of at least 0, got -2147483648"},
        {R"({"type": "Level", "coinsReward": -5})", "/Hunt: Level.coinsReward: expected an integer of at least 0, got -5"},
        {R"({"type": "Level", "recommendedWeapon": 9})", "/Hunt: Level.recommendedWeapon: expected an integer from 0 to 5, got 9"},
        {R"({"type": "GeneratedTerrain", "recipe": "recipes/terrain/Nowhere.json"})",
         "/Hunt: GeneratedTerrain.recipe: no recipe file 'recipes/terrain/Nowhere.json'"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.component);
        TestSupport::TempFolder assets;
        assets.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "Hunt", "components": [)") + c.component + "]}]}");
        Engine engine(Engine::Options{.assetRoot = assets.root.string()});
        const std::string error = engine.scenes.LoadNow("Bad");
        EXPECT_NE(error.find("scenes/Bad.json: " + std::string(c.message)), std::string::npos) << error;
    }
}

TEST(LevelContentRatioTest, AnEmptyListLeavesTheScrollWhereItIs) {
    Engine engine;
    GameObject* list = GameObject::Create("LevelList");
    auto* scroll = list->AddComponent<ScrollRect>();
    // A value other than zero, so that a position reset to the start would be noticed. With no
    // cards there is no count to divide by, and the scroll must be left alone.
    scroll->horizontalNormalizedPosition = 0.3f;
    list->AddComponent<LevelContentRatio>()->myscrollRect = scroll;
    engine.RunFrame(1.0 / 60.0);

    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.3f);
}

} // namespace

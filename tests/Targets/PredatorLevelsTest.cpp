// The predator chapter's levels as shipped: each loads with its record and its listed animals
// wired to their deaths, builds its navigation mesh from its terrain and scenery (and reads it
// from the cache the next time), gives its free-roaming animals enough waypoints on the mesh, and
// lets every one of them reach the hunter or its waypoints; a charger left alone comes for the
// hunter round the cover and kills him.
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/Camera.h"
#include "Support/TempFolder.h"
#include "Support/TestLevelHost.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/QorvanAnimalDamage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform;

std::vector<std::string> Levels() {
    std::vector<std::string> levels;
    for (int i = 1; i <= 6; ++i) levels.push_back("Predator" + std::to_string(i));
    return levels;
}

class PredatorLevelsTest : public ::testing::TestWithParam<std::string> {
protected:
    TestSupport::TempFolder overlay;
    TestSupport::TempFolder data;
    std::unique_ptr<Engine> engine;
    GameObject* root = nullptr;
    LevelScript* level = nullptr;
    TestLevelHost* hub = nullptr;

    void SetUp() override { Load(); }

    void Load() {
        root = nullptr;
        engine.reset();
        overlay.Write("scenes/Play.json", R"({"objects": [{"template": "levels/)" + GetParam() + R"(.json", "active": true},
            {"name": "Eye", "position": [0, 1.65, 0], "components": [{"type": "Camera"}]}]})");
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                                          .assetOverlays = {overlay.root.string()},
                                                          .dataDir = data.root.string()});
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
        ASSERT_EQ(engine->scenes.LoadNow("Play"), "");
        engine->RunFrame(0.25);
        root = GameObject::Find("/" + GetParam());
        ASSERT_TRUE(root);
        level = root->GetComponent<LevelScript>();
        ASSERT_TRUE(level);
        hub = GameObject::Create("Hub")->AddComponent<TestLevelHost>();
        hub->level = level;
        hub->playerCamera = GameObject::Find("/Eye")->GetComponent<Camera>();
        for (Transform* waypoint : root->transform().Find("Waypoints")->children()) hub->waypoints.push_back(waypoint);
        hub->Register();
    }

    std::vector<GameObject*> Listed() const {
        std::vector<GameObject*> animals;
        for (const auto& animal : level->_animals) animals.push_back(animal.Get());
        for (const auto& animal : level->_otherAnimals) animals.push_back(animal.Get());
        return animals;
    }
    Vector3 Spawn() const { return level->playerSpawn->position(); }
};

TEST_P(PredatorLevelsTest, RecordAndAnimals) {
    const Level* record = level->levelData.Get();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->objectiveString.empty());
    int targets = 0;
    std::set<bool> headshots;
    int roaming = 0;
    for (GameObject* animal : Listed()) {
        ASSERT_TRUE(animal);
        SCOPED_TRACE(animal->Path());
        const auto* damage = animal->GetComponent<QorvanAnimalDamage>();
        ASSERT_TRUE(damage);
        ASSERT_EQ(damage->OnDie.calls.size(), 1u);
        EXPECT_EQ(Object::Resolve(damage->OnDie.calls[0].target), animal);
        if (const auto* free = animal->GetComponent<AdvancedAnimalBehaviour>()) {
            ++roaming;
            EXPECT_EQ(damage->OnDie.calls[0].operation, "QorvanAnimalDamage_onDie");
            EXPECT_EQ(damage->OnDie.calls[0].component, "AdvancedAnimalBehaviour");
            ASSERT_TRUE(free->navAgent);
            EXPECT_FALSE(free->navAgent->enabled()) << "the agent waits for the level's start";
            if (free->type == AnimalTypeEnum::TARGET) ++targets;
            headshots.insert(free->HeadshotKill);
        } else {
            const auto* path = animal->GetComponent<AnimalBehaviour>();
            ASSERT_TRUE(path);
            if (path->type == AnimalTypeEnum::TARGET) ++targets;
            headshots.insert(path->HeadshotKill);
        }
    }
    EXPECT_GT(roaming, 0);
    EXPECT_GE(targets, record->totalKillCount);
    EXPECT_EQ(headshots.size(), 1u) << "every target needs a headshot, or none does";
}

TEST_P(PredatorLevelsTest, TheMeshIsBuiltFromTheLevelAndCached) {
    Navigation& navigation = Navigation::Get();
    ASSERT_TRUE(navigation.hasMesh()) << navigation.lastBuild().error;
    EXPECT_FALSE(navigation.lastBuild().fromCache);
    const std::uint64_t hash = navigation.lastBuild().hash;
    // Scenery counts: the cover in front of the hunter is cut out of the mesh.
    const Transform* cover = root->transform().Find("Scenery/Cover0");
    ASSERT_TRUE(cover);
    NavMeshHit hit;
    ASSERT_TRUE(navigation.SamplePosition(cover->position(), hit, 10));
    EXPECT_GT(Distance(hit.position, cover->position()) , 0.5f) << "the mesh runs through the cover";

    Load();
    ASSERT_TRUE(Navigation::Get().hasMesh());
    EXPECT_TRUE(Navigation::Get().lastBuild().fromCache);
    EXPECT_EQ(Navigation::Get().lastBuild().hash, hash);
}

TEST_P(PredatorLevelsTest, EnoughWaypointsAndEveryAnimalReachesTheHunterAndThem) {
    Navigation& navigation = Navigation::Get();
    std::vector<Vector3> points;
    for (const auto& waypoint : hub->waypoints) points.push_back(waypoint->position());
    ASSERT_GE(points.size(), 12u);
    auto reaches = [&](const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        return navigation.CalculatePath(from, to, path) && path.status == NavMeshPathStatus::PathComplete;
    };
    int farFromHunter = 0;
    for (const Vector3& point : points) {
        EXPECT_TRUE(reaches(Spawn(), point)) << point.x << ", " << point.z;
        if (Distance(point, Spawn()) > 50) ++farFromHunter;
    }
    EXPECT_GE(farFromHunter, 8) << "room for the wary ones, who keep 50 m away";
    for (GameObject* animal : Listed()) {
        if (!animal->GetComponent<AdvancedAnimalBehaviour>()) continue;
        SCOPED_TRACE(animal->Path());
        EXPECT_TRUE(reaches(animal->transform().position(), Spawn()));
        int reachable = 0;
        for (const Vector3& point : points) reachable += reaches(animal->transform().position(), point);
        EXPECT_EQ(reachable, static_cast<int>(points.size()));
    }
}

TEST_P(PredatorLevelsTest, LeftAloneAChargerKillsTheHunterOrTheShyOnesKeepAway) {
    level->startGame();
    level->alertAllcharacters();  // as after a shot: the chargers run
    std::vector<AdvancedAnimalBehaviour*> roaming;
    for (GameObject* animal : Listed())
        if (auto* behaviour = animal->GetComponent<AdvancedAnimalBehaviour>()) roaming.push_back(behaviour);
    bool charger = false;
    for (const AdvancedAnimalBehaviour* behaviour : roaming) charger |= behaviour->behaviourType == AIType::Agressive;
    float nearest = 1e9f;
    for (int frame = 0; frame < 4 * 90 && hub->playerKilledBy.empty(); ++frame) {
        engine->RunFrame(0.25);
        for (const AdvancedAnimalBehaviour* behaviour : roaming)
            if (behaviour->behaviourType != AIType::Agressive)
                nearest = std::min(nearest, Distance(behaviour->transform().position(), Spawn()));
    }
    if (charger) {
        ASSERT_FALSE(hub->playerKilledBy.empty()) << "no charger got within 15 m in 90 s";
        const auto* killer = hub->playerKilledBy[0]->GetComponent<AdvancedAnimalBehaviour>();
        EXPECT_EQ(killer->behaviourType, AIType::Agressive);
        EXPECT_LE(Distance(killer->transform().position(), Spawn()), AdvancedAnimalBehaviour::killDistance + 1.7f);
    } else {
        EXPECT_TRUE(hub->playerKilledBy.empty());
        EXPECT_GT(nearest, 25.0f) << "a shy animal came up to the hunter";
    }
}

INSTANTIATE_TEST_SUITE_P(Chapter, PredatorLevelsTest, ::testing::ValuesIn(Levels()),
                         [](const auto& info) { return info.param; });

} // namespace

// The hunting chapters' levels as shipped: every level loads with its record, lists animals
// enough for its objective, wires each to its death and (outside free hunting) its escape, keeps
// them (and the free hunt's packs, whose free-roaming animals reach every waypoint of the level's
// navigation mesh) on the ground and in the hunter's sight, and a calm animal
// left alone walks off its route and escapes, where a free-hunt animal grazes on for good.
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Support/TempFolder.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/InfiniteAnimalSpawner.h"
#include "Targets/QorvanAnimalDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The name does three jobs: it picks the template "levels/<name>.json", names the root object
// looked up in the scene, and becomes the suffix of the test's name. It must therefore match the
// asset exactly and keep to letters, digits and underscores, which is all googletest accepts in a
// suffix.
struct Shipped {
    std::string name;
    bool freeHunt;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Shipped. Without it a failing case would print the struct's raw bytes.
void PrintTo(const Shipped& level, std::ostream* out) { *out << level.name; }

// Gives fifteen levels: Deer1 to Deer6, Savannah1 to Savannah6, and Free1 to Free3. Googletest
// asks for the list while it registers tests, before a fixture has built an engine, so the names
// are composed here and not read from the assets.
std::vector<Shipped> Levels() {
    std::vector<Shipped> levels;
    for (int i = 1; i <= 6; ++i) levels.push_back({"Deer" + std::to_string(i), false});
    for (int i = 1; i <= 6; ++i) levels.push_back({"Savannah" + std::to_string(i), false});
    for (int i = 1; i <= 3; ++i) levels.push_back({"Free" + std::to_string(i), true});
    return levels;
}

// A fresh fixture is built for each pairing of a test and a level. The overlay folder is declared
// before the engine, so the engine is destroyed first and its asset folder still exists while it
// shuts down.
class LevelsTest : public ::testing::TestWithParam<Shipped> {
protected:
    TestSupport::TempFolder overlay;
    std::unique_ptr<Engine> engine;
    GameObject* root = nullptr;
    LevelScript* level = nullptr;
    // Filled by the handler that SetUp adds, in the order the animals escape.
    std::vector<GameObject*> escaped;
    Connection escape;

    // Wraps one level template in a one-object scene written to the overlay, so that a level can
    // be loaded without the hub. A failed ASSERT here makes googletest skip the test body, so the
    // tests use root and level without checking them again.
    void SetUp() override {
        const std::string name = GetParam().name;
        // The name is spliced between two raw strings: for Deer1 the object reads "template":
        // "levels/Deer1.json".
        overlay.Write("scenes/Play.json", R"({"objects": [{"template": "levels/)" + name + R"(.json", "active": true}]})");
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                                          .assetOverlays = {overlay.root.string()}});
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
        // LoadNow returns the error text, so an empty string means success and a failure prints
        // its reason.
        ASSERT_EQ(engine->scenes.LoadNow("Play"), "");
        engine->RunFrame(0.25);
        root = GameObject::Find("/" + name);
        ASSERT_TRUE(root);
        level = root->GetComponent<LevelScript>();
        ASSERT_TRUE(level);
        escape = AnimalBehaviour::OnAnimalEscaped.Add([this](GameObject* animal) { escaped.push_back(animal); });
    }
    // The event is static and the handler captures this fixture, so leaving it connected would let
    // a later test call into a destroyed object.
    void TearDown() override { AnimalBehaviour::OnAnimalEscaped.Remove(escape); }

    /// The listed animals, then the other animals (started at play, never alarmed).
    std::vector<GameObject*> Animals() const {
        // Empty entries are kept as null, not skipped, so that the tests can assert on them. The
        // pointers are gathered anew on each call.
        std::vector<GameObject*> animals;
        for (const auto& animal : level->_animals) animals.push_back(animal.Get());
        for (const auto& animal : level->_otherAnimals) animals.push_back(animal.Get());
        return animals;
    }
    // The loop returns on its first pass, so the first box found decides. The object's own
    // position serves only when it has no box.
    static Vector3 BodyCentre(const GameObject& animal) {
        for (BoxCollider* box : animal.GetComponentsInChildren<BoxCollider>()) return box->bounds().center;
        return animal.transform().position();
    }
};

TEST_P(LevelsTest, RecordAnimalsAndWiring) {
    const Level* record = level->levelData.Get();
    ASSERT_TRUE(record);
    EXPECT_EQ(&record->gameObject(), root);
    EXPECT_FALSE(record->objectiveString.empty());
    ASSERT_TRUE(level->playerSpawn);
    const std::vector<GameObject*> animals = Animals();
    // An empty list would let the loop below pass without checking a single animal.
    ASSERT_FALSE(animals.empty());
    int targets = 0;
    for (GameObject* animal : animals) {
        ASSERT_TRUE(animal);
        SCOPED_TRACE(animal->Path());
        auto* behaviour = animal->GetComponent<AnimalBehaviour>();
        auto* damage = animal->GetComponent<QorvanAnimalDamage>();
        auto* mover = animal->GetComponent<PathMover>();
        // The checks below dereference all of these, the route included, so the test has to stop
        // here if one is absent.
        ASSERT_TRUE(behaviour && damage && mover && mover->route);
        // Exactly one call is allowed, and it must resolve to this same animal: a template copied
        // with a reference to its neighbour would report the wrong death.
        ASSERT_EQ(damage->OnDie.calls.size(), 1u);
        EXPECT_EQ(Object::Resolve(damage->OnDie.calls[0].target), animal);
        if (behaviour->type == AnimalTypeEnum::TARGET) ++targets;
        // Targets of a hunt run for an escape point; the rest graze loops and never leave.
        const bool escapes = !GetParam().freeHunt && behaviour->type == AnimalTypeEnum::TARGET;
        // The route's shape and the mover's loop type are set separately in the content and must
        // agree: an open route with None for an escaping target, a closed one with Loop for the
        // others.
        EXPECT_EQ(mover->route->closed, !escapes);
        EXPECT_EQ(mover->loopType, escapes ? PathLoopType::None : PathLoopType::Loop);
        if (escapes) {
            ASSERT_EQ(mover->endEvent.calls.size(), 1u);
            const SceneEvent::Call& call = mover->endEvent.calls[0];
            EXPECT_EQ(Object::Resolve(call.target), animal);
            EXPECT_EQ(call.operation, "animalEscaped");
            // The last point of the open route is where the target leaves, and it must lie more
            // than 120 units from the player's spawn.
            const Vector3 end = mover->route->WorldPoints().back();
            EXPECT_GT(Distance(end, level->playerSpawn->position()), 120);
        } else {
            EXPECT_TRUE(mover->endEvent.calls.empty());
        }
    }
    // Targets are counted over both lists. In a free hunt the kill count is 0, so this holds
    // whatever the animals are.
    EXPECT_GE(targets, record->totalKillCount);
    // The hub ends a level only by its listed animals: in a hunt they are all targets, and either
    // all need a headshot or none does, so that a kill that does not count still leads to an end.
    if (!GetParam().freeHunt) {
        // A set of bools has size 1 only if the listed animals agree: a mix gives 2 and an empty
        // list gives 0, and both fail.
        std::set<bool> headshots;
        for (const auto& listed : level->_animals) {
            const auto* behaviour = listed->GetComponent<AnimalBehaviour>();
            EXPECT_EQ(behaviour->type, AnimalTypeEnum::TARGET) << listed->Path();
            headshots.insert(behaviour->HeadshotKill);
        }
        EXPECT_EQ(headshots.size(), 1u);
    }
    if (GetParam().freeHunt) {
        EXPECT_EQ(record->totalKillCount, 0);
    }
}

TEST_P(LevelsTest, AnimalsStandOnTheGroundInTheHuntersSight) {
    auto* terrain = GameObject::Find("/" + GetParam().name + "/Terrain")->GetComponent<TerrainCollider>();
    ASSERT_TRUE(terrain);
    const Vector3 spawn = level->playerSpawn->position();
    EXPECT_NEAR(spawn.y, terrain->SampleHeight(spawn), 0.2);
    const Vector3 eye = spawn + Vector3(0, 1.6f, 0);
    auto check = [&](const std::vector<GameObject*>& animals) {
        for (GameObject* animal : animals) {
            ASSERT_TRUE(animal);
            SCOPED_TRACE(animal->Path());
            for (const Vector3& point : animal->GetComponent<PathMover>()->route->WorldPoints())
                EXPECT_NEAR(point.y, terrain->SampleHeight(point), 0.3) << point.x << ", " << point.z;
            const Vector3 aim = BodyCentre(*animal);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(eye, Normalized(aim - eye), hit, 400));
            EXPECT_EQ(hit.collider->GetComponentInParent<AnimalBehaviour>(), animal->GetComponent<AnimalBehaviour>())
                << "blocked by " << hit.collider->gameObject().Path();
        }
    };
    check(Animals());
    if (!GetParam().freeHunt) return;
    // A pack comes once the level's animals are gone, and appears where its template puts it.
    for (GameObject* animal : Animals()) animal->SetActive(false);
    for (const char* pack : {"DeerPack", "BoarPack", "WolfPack"}) {
        SCOPED_TRACE(pack);
        std::string error;
        GameObject* original = SceneLoader::LoadTemplate(std::string("prefabs/targets/") + pack + ".json", error);
        ASSERT_TRUE(original) << error;
        GameObject* copy = Platform::Instantiate(*original);
        engine->RunFrame(0.25);
        std::vector<GameObject*> members, roaming;
        for (const auto& animal : copy->GetComponent<InfiniteAnimalSpawner>()->_animals)
            (animal->GetComponent<AdvancedAnimalBehaviour>() ? roaming : members).push_back(animal.Get());
        check(members);
        // Its free-roaming animals stand on the ground, on the level's navigation mesh, and can
        // reach every waypoint.
        EXPECT_FALSE(roaming.empty());
        const Transform* waypoints = root->transform().Find("Waypoints");
        ASSERT_TRUE(waypoints);
        EXPECT_GE(waypoints->children().size(), 12u);
        for (GameObject* animal : roaming) {
            SCOPED_TRACE(animal->Path());
            const Vector3 at = animal->transform().position();
            EXPECT_NEAR(at.y, terrain->SampleHeight(at), 0.3);
            for (const Transform* waypoint : waypoints->children()) {
                NavMeshPath path;
                EXPECT_TRUE(Navigation::Get().CalculatePath(at, waypoint->position(), path) &&
                            path.status == NavMeshPathStatus::PathComplete)
                    << waypoint->gameObject().name();
            }
        }
        Platform::Destroy(copy);
        engine->RunFrame(0.25);
    }
}

TEST_P(LevelsTest, LeftAloneTheTargetsWalkOffAndTheRestStay) {
    level->startGame();
    // 960 frames of 0.25 s give four minutes of play. The loop ends early only when as many
    // escapes are recorded as there are animals, so a level with animals that stay runs the full
    // time and shows that they do not leave late.
    for (int frame = 0; frame < 4 * 240 && escaped.size() < Animals().size(); ++frame) engine->RunFrame(0.25);
    std::set<GameObject*> expected;
    for (GameObject* animal : Animals())
        if (!GetParam().freeHunt && animal->GetComponent<AnimalBehaviour>()->type == AnimalTypeEnum::TARGET)
            expected.insert(animal);
    // Comparing sets ignores the order of escape, and it fails both for a target that stayed and
    // for an animal that left but should not have.
    EXPECT_EQ(std::set<GameObject*>(escaped.begin(), escaped.end()), expected);
    for (GameObject* animal : Animals()) {
        const auto* behaviour = animal->GetComponent<AnimalBehaviour>();
        // Escaped animals are checked here too. Running is accepted only if the level was alerted.
        EXPECT_TRUE(behaviour->isWalking || (level->isAlerted && behaviour->isRunning)) << animal->Path();
        if (!expected.count(animal)) {
            EXPECT_TRUE(animal->GetComponent<PathMover>()->isMoving()) << animal->Path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, LevelsTest, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<Shipped>& info) { return info.param.name; });

} // namespace

// The city chapter's levels as shipped: each loads with its record; every target's hit points report
// a death the hub counts and the behaviour plays, with head and body on the people's layer; every
// passer-by is a miss for the rifle (no hit points, colliders on the scenery layer); every person is
// started when play starts; and every route runs on the street, the ground under the feet.
#include "Gameplay/BurstTire.h"
#include "Gameplay/CharacterStarter.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/PhysicsLayers.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Support/TempFolder.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/QorvanCharacterDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform;

class CityLevelsTest : public ::testing::TestWithParam<std::string> {
protected:
    TestSupport::TempFolder overlay;
    std::unique_ptr<Engine> engine;
    GameObject* root = nullptr;
    LevelScript* level = nullptr;

    void SetUp() override {
        overlay.Write("scenes/Play.json", R"({"objects": [{"template": "levels/)" + GetParam() + R"(.json", "active": true}]})");
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                                          .assetOverlays = {overlay.root.string()}});
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
        ASSERT_EQ(engine->scenes.LoadNow("Play"), "");
        engine->RunFrame(0.25);
        root = GameObject::Find("/" + GetParam());
        ASSERT_TRUE(root);
        level = root->GetComponent<LevelScript>();
        ASSERT_TRUE(level);
    }

    std::vector<CharacterBehaviour*> People() const {
        return root->GetComponentsInChildren<CharacterBehaviour>(true);
    }
    static std::vector<std::string> Calls(const QorvanCharacterDamage& damage) {
        std::vector<std::string> calls;
        for (const auto& call : damage.OnDie.calls) calls.push_back(call.component + "." + call.operation);
        return calls;
    }
};

TEST_P(CityLevelsTest, TargetsCountPassersByAreMissesAndEveryoneStarts) {
    const Level* record = level->levelData.Get();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->objectiveString.empty());
    EXPECT_GT(record->totalKillCount, 0);
    const auto* starter = root->GetComponent<CharacterStarter>();
    ASSERT_TRUE(starter);
    std::set<const CharacterBehaviour*> started;
    for (const auto& person : starter->people) started.insert(person.Get());

    int killable = 0;
    for (CharacterBehaviour* person : People()) {
        SCOPED_TRACE(person->gameObject().Path());
        const auto* damage = person->gameObject().GetComponent<QorvanCharacterDamage>();
        // Armour takes a body shot: the body of an armoured target is scenery, only his head is his.
        const bool armoured = person->gameObject().transform().Find("Body/Armour") != nullptr;
        for (Collider* collider : person->gameObject().GetComponentsInChildren<Collider>(true)) {
            const bool head = collider->gameObject().CompareTag("Head");
            const int expectedLayer = damage && (head || !armoured) ? PhysicsLayer::Person : PhysicsLayer::Scenery;
            EXPECT_EQ(collider->gameObject().layer(), expectedLayer) << collider->gameObject().Path();
        }
        if (person->gameObject().activeInHierarchy()) {
            EXPECT_TRUE(started.count(person)) << "never started";
        }
        if (!damage) continue;
        ++killable;
        // The hub counts the kit's death; the behaviour falls.
        const std::vector<std::string> calls = Calls(*damage);
        const auto counted = std::find(calls.begin(), calls.end(), "CharacterDamage.Die");
        const auto falls = std::find(calls.begin(), calls.end(), "CharacterBehaviour.QorvanCharacterDamage_onDie");
        EXPECT_NE(counted, calls.end());
        EXPECT_NE(falls, calls.end());
        EXPECT_TRUE(person->gameObject().GetComponent<CharacterDamage>());
        bool head = false;
        for (Collider* collider : person->gameObject().GetComponentsInChildren<Collider>(true))
            head = head || collider->gameObject().CompareTag("Head");
        EXPECT_TRUE(head);
    }
    // A plain getaway car's crash is the objective there, not a kill.
    bool plainCar = false;
    for (const BurstTire* tyre : root->GetComponentsInChildren<BurstTire>(true))
        plainCar = plainCar || (!tyre->isGang && !tyre->isCharacterEscaped);
    if (!plainCar) {
        EXPECT_GE(killable, level->isHostageLevel ? record->totalKillCount + 1 : record->totalKillCount);
    }
}

TEST_P(CityLevelsTest, RoutesRunOnTheGround) {
    const std::vector<CharacterBehaviour*> people = People();
    for (CharacterBehaviour* person : people) person->gameObject().SetActive(false);  // only the ground below
    engine->RunFrame(0.25);
    for (CharacterBehaviour* person : people) {
        const PathMover* mover = person->gameObject().GetComponent<PathMover>();
        if (!mover || !mover->route) continue;
        SCOPED_TRACE(person->gameObject().Path());
        for (const Vector3& point : mover->route->WorldPoints()) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(point + Vector3(0, 5, 0), {0, -1, 0}, hit, 10)) << point.x << ", " << point.z;
            EXPECT_NEAR(point.y, hit.point.y, 0.1) << "over " << hit.collider->gameObject().Path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(City, CityLevelsTest,
                         ::testing::Values("City1", "City2", "City3", "City4", "City5", "City6", "City7", "City8", "City9",
                                           "City10"));

} // namespace

// Wanderers, packs and small movers: a wanderer's round of destinations on real time, a pack that
// starts its animals and joins the current level (and the free hunt that sends a new pack when
// the last animal falls), the pointer that faces the next spawner, the spinner and self-removal.
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/LevelAnimal.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/MeshRenderer.h"
#include "Support/TempFolder.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/DestroyMe.h"
#include "Targets/InfiniteAnimalSpawner.h"
#include "Targets/LookAt.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/Rotate.h"
#include "Targets/SetDestinationWanderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A quarter is exact in binary, so summing steps gathers no rounding error. The wanderer test
// needs this when it compares pauses with whole seconds.
constexpr double step = 0.25;

// Turns seconds into the nearest number of whole frames: 9 s gives 36 frames and 1 s gives 4.
void RunFor(Engine& engine, double seconds) {
    for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
}

// The angle's range is not normalised here, so a caller that expects a westward heading has to
// fold it into 0 to 360 itself.
float Yaw(const Transform& transform) { return transform.eulerAngles().y; }

// ---- wanderer ----

TEST(WandererTest, VisitsItsDestinationsInOrderPausingFiveToNineWholeSecondsOfRealTime) {
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    auto* terrain = ground->AddComponent<TerrainCollider>();
    // A flat 9 by 9 grid of heights stretched over 60 by 60 units. The mesh is built from it
    // before the walker wakes, so the agent has ground to be sent across from the start.
    terrain->SetHeights(std::vector<float>(9 * 9, 0.0f), 9);
    terrain->SetSize({60, 10, 60});
    ground->AddComponent<NavMeshSurface>()->BuildNavMesh();

    std::vector<Vector3> spots = {{10, 0, 10}, {40, 0, 15}, {25, 0, 45}};
    GameObject* walker = GameObject::Create("Walker");
    // Kept inactive until its agent and destinations are in place, so the wanderer starts with a
    // full list.
    walker->SetActive(false);
    walker->transform().SetPosition({30, 0, 30});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    auto* wanderer = walker->AddComponent<SetDestinationWanderer>();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(i));
        spot->transform().SetPosition(spots[i]);
        wanderer->Destinations.push_back(&spot->transform());
    }
    Time::SetTimeScale(0);  // the pauses are real time: they go on while the game stands still
    walker->SetActive(true);

    // Returns the index of the spot the agent is being sent to, or -1 if it matches none. Height
    // is ignored, and half a unit of tolerance is far less than the distance between spots. The
    // destination is read, not the walker's position, since no walking is expected at time scale
    // 0.
    auto heading = [&] {
        const Vector3 d = agent->destination();
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (std::abs(d.x - spots[i].x) < 0.5f && std::abs(d.z - spots[i].z) < 0.5f) return static_cast<int>(i);
        return -1;
    };
    // The first entry is taken before a frame has run, so the first destination must already be
    // set when the object is activated.
    std::vector<int> visits{heading()};
    std::vector<double> changedAt{0};
    // 40 s is enough for the check below: four pauses of at most 9 s end by 36 s, which with the
    // first visit makes five.
    for (double t = step; t <= 40; t += step) {
        engine.RunFrame(step);
        if (heading() != visits.back()) {
            visits.push_back(heading());
            changedAt.push_back(t);
        }
    }
    ASSERT_GE(visits.size(), 5u);
    // Five visits must read 0, 1, 2, 0, 1, so the list is also shown to wrap round. A -1 from
    // heading would fail here.
    for (std::size_t i = 0; i < visits.size(); ++i) EXPECT_EQ(visits[i], static_cast<int>(i % 3)) << i;
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        const double pause = changedAt[i] - changedAt[i - 1];
        EXPECT_GE(pause, 5);
        EXPECT_LE(pause, 9);
        // Changes are seen at quarter-second steps, so a pause of 6.25 s would show up as such and
        // fail.
        EXPECT_DOUBLE_EQ(pause, std::round(pause));
    }
}

// Two opposite gaps are covered: an agent with an empty list, and a destination with no agent. 12
// s is longer than the longest pause, and in both cases the routine must no longer be running.
TEST(WandererTest, WithNowhereToGoOrNoAgentItStaysPut) {
    Engine engine;
    GameObject* idle = GameObject::Create("Idle");
    auto* agent = idle->AddComponent<NavMeshAgent>();
    idle->AddComponent<SetDestinationWanderer>();
    GameObject* lost = GameObject::Create("Lost");
    GameObject* spot = GameObject::Create("Spot");
    lost->AddComponent<SetDestinationWanderer>()->Destinations.push_back(&spot->transform());
    RunFor(engine, 12);
    EXPECT_FALSE(agent->GetComponent<SetDestinationWanderer>()->IsRunning("Wanderer"));
    EXPECT_FALSE(lost->GetComponent<SetDestinationWanderer>()->IsRunning("Wanderer"));
}

// ---- packs ----

/// Stands in for the free-roaming behaviour: records its start.
class RoamingStandIn final : public Component, public LevelAnimal {
public:
    // Counted per instance, so a test can tell a start of the copy from a start of the template it
    // was made from.
    int starts = 0;
    Kind AnimalKind() const override { return Kind::FreeRoaming; }
    void startAnimalBehaviour() override { ++starts; }
    void onAlert() override {}
};
SNIPER_COMPONENT(RoamingStandIn);

/// A gameplay scene in brief: a free-hunt chapter whose one level holds a deer, and the hub, whose
/// packs are the shipped deer pack. Real templates, real hub.
class FreeHuntTest : public ::testing::Test {
protected:
    TestSupport::TempFolder overlay;
    std::unique_ptr<Engine> engine;
    LevelScript* level = nullptr;

    void SetUp() override {
        // The hub, the chapter and the level refer to each other by scene path, so renaming an
        // object means changing each path that names it. The override gives the shipped deer a
        // closed triangular route, which it follows in a loop.
        overlay.Write("scenes/FreeHunt.json", R"({"objects": [
            {"name": "Chapters", "components": [{"type": "ChapterScript", "isFreeMode": true, "ModeName": "FreeHunt",
              "levelArray": ["/Levels/Free"]}]},
            {"name": "Levels", "children": [
              {"name": "Free", "active": false, "components": [
                {"type": "Level"}, {"type": "LevelScript", "levelData": "/Levels/Free", "_animals": ["/Levels/Free/Deer"]}],
               "children": [
                 {"name": "DeerRoute", "components": [{"type": "WaypointRoute", "closed": true,
                   "points": [[0, 0, 40], [6, 0, 46], [0, 0, 52]]}]},
                 {"template": "prefabs/targets/Deer.json", "name": "Deer", "position": [0, 0, 40],
                  "overrides": [{"path": "", "components": [
                    {"type": "PathMover", "route": "/Levels/Free/DeerRoute", "loopType": "Loop"}]}]}]}]},
            {"name": "Hub", "components": [{"type": "GamePlayManager", "chapters": ["/Chapters"],
              "animalPacks": ["template:prefabs/targets/DeerPack.json"]}]}]})");
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                                          .assetOverlays = {overlay.root.string()}});
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
        // These are static and keep their values between tests, so they are set before the scene
        // loads. Index 0 picks the only chapter and its only level.
        SessionManager::currentChapterNumber = 0;
        SessionManager::currentLevelNumber = 0;
        ASSERT_EQ(engine->scenes.LoadNow("FreeHunt"), "");
        engine->RunFrame(step);
        ASSERT_TRUE(GamePlayManager::instance);
        // The level is taken from the hub, not searched for by name, so the tests watch the very
        // list to which packs are added.
        level = GamePlayManager::instance->_currentLevelScript.Get();
        ASSERT_TRUE(level);
        level->startGame();
    }
    // Returns a snapshot in list order. Kills change the level's list, so a test that still needs
    // the old members has to hold such a copy.
    std::vector<GameObject*> Listed() const {
        std::vector<GameObject*> animals;
        for (const auto& animal : level->_animals) animals.push_back(animal.Get());
        return animals;
    }
    // The damage of 1000 is meant to kill at a single call. The effects on the list and the kill
    // count are read straight afterwards, with no frame in between.
    static void Kill(GameObject* animal) {
        animal->GetComponent<QorvanAnimalDamage>()->ApplyDamage(1000, {}, {}, nullptr, true, false, nullptr, 0);
    }
};

TEST_F(FreeHuntTest, ThePackStartsEachAnimalByItsBehaviourAndListsThemAllInTheLevel) {
    GameObject* listedDeer = Listed().at(0);
    // Building the pack under an inactive holder keeps it from starting while it is assembled. The
    // copy made later is not under that holder, so it comes up active.
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    GameObject* pack = GameObject::Create("Pack", &holder->transform());
    auto* spawner = pack->AddComponent<InfiniteAnimalSpawner>();
    // Creates a child of the pack and lists it in the spawner, in the order the later checks rely
    // on.
    auto member = [&](const std::string& name) {
        GameObject* animal = GameObject::Create(name, &pack->transform());
        spawner->_animals.push_back(animal);
        return animal;
    };
    GameObject* walker = member("Walker");
    walker->AddComponent<Animation>();
    walker->AddComponent<AnimalBehaviour>()->startAnimState = AnimalAnimEnum::Walk;
    GameObject* roamer = member("Roamer");  // its path-following behaviour is switched off
    roamer->AddComponent<AnimalBehaviour>()->SetEnabled(false);
    roamer->AddComponent<RoamingStandIn>();
    member("Prop");  // neither behaviour: listed all the same
    spawner->_animals.push_back(nullptr);  // an empty entry is passed over

    // The copy starts its animals within this call: the checks that follow run no frame.
    GameObject* copy = Platform::Instantiate(*pack);
    // The deer already listed plus three members make 4; the null entry adds nothing.
    ASSERT_EQ(level->_animals.size(), 4u);
    const std::vector<GameObject*> listed = Listed();
    EXPECT_EQ(listed[0], listedDeer);
    EXPECT_EQ(listed[1]->name(), "Walker");
    EXPECT_EQ(listed[2]->name(), "Roamer");
    EXPECT_EQ(listed[3]->name(), "Prop");
    // The level must list the copy's children. A parent other than the copy would mean the
    // references still pointed into the template.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(listed[i]->ParentObject(), copy);
    EXPECT_TRUE(listed[1]->GetComponent<AnimalBehaviour>()->isWalking);
    EXPECT_EQ(listed[2]->GetComponent<AnimalBehaviour>()->_currentAnimstate, AnimalAnimEnum::NONE);
    EXPECT_EQ(listed[2]->GetComponent<RoamingStandIn>()->starts, 1);
    EXPECT_EQ(roamer->GetComponent<RoamingStandIn>()->starts, 0);  // the template itself stays untouched
}

TEST_F(FreeHuntTest, ANewPackJoinsWhenTheLastListedAnimalFalls) {
    ASSERT_EQ(level->_animals.size(), 1u);
    Kill(Listed()[0]);
    const std::vector<GameObject*> pack = Listed();
    ASSERT_EQ(pack.size(), 4u);  // three deer on their loops, then the free-roaming one
    for (GameObject* animal : pack) EXPECT_EQ(animal->ParentObject()->name(), "DeerPack(Clone)") << animal->Path();
    const std::vector<GameObject*> deer(pack.begin(), pack.begin() + 3);
    for (GameObject* each : deer) {
        SCOPED_TRACE(each->Path());
        auto* behaviour = each->GetComponent<AnimalBehaviour>();
        ASSERT_TRUE(behaviour);
        EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Idle);  // started
        EXPECT_TRUE(each->GetComponent<PathMover>()->enabled());
    }
    auto* roamer = pack[3]->GetComponent<AdvancedAnimalBehaviour>();
    ASSERT_TRUE(roamer);
    EXPECT_EQ(roamer->_currentAnimstate, AnimalAnimEnum::Walk);  // started
    EXPECT_TRUE(roamer->navAgent->enabled());
    RunFor(*engine, 9);
    for (GameObject* each : deer) EXPECT_TRUE(each->GetComponent<AnimalBehaviour>()->isWalking) << each->name();

    for (GameObject* each : deer) Kill(each);
    EXPECT_EQ(level->_animals.size(), 1u);  // a pack comes only when the list runs empty
    Kill(pack[3]);
    ASSERT_EQ(level->_animals.size(), 4u);
    for (GameObject* animal : Listed()) EXPECT_NE(animal->ParentObject(), pack[0]->ParentObject());
    EXPECT_EQ(level->killCount, 5);
}

TEST_F(FreeHuntTest, APackGoesOnceAllItsAnimalsAreGoneSoAnEndlessHuntDoesNotPileThemUp) {
    Kill(Listed()[0]);
    const std::vector<GameObject*> first = Listed();
    const Ref<GameObject> firstPack = first[0]->ParentObject();
    for (GameObject* each : first) Kill(each);
    const Ref<GameObject> secondPack = Listed()[0]->ParentObject();
    RunFor(*engine, 4);
    EXPECT_TRUE(firstPack.Get()) << "its animals fall, and are destroyed 5 s later";
    RunFor(*engine, 2);
    EXPECT_FALSE(firstPack.Get()) << "every animal gone: the pack goes too";
    EXPECT_TRUE(secondPack.Get()) << "the pack being hunted stays";
}

// ---- pointer, spinner, self-removal ----

TEST(LookAtTest, FacesTheSpawnerAboutTheVerticalAndHidesWithoutOne) {
    Engine engine;
    GameObject* spawner = GameObject::Create("Spawner");
    // The tag is the only link between the two objects: nothing hands the spawner to the pointer.
    spawner->SetTag("CarGunSpawner");
    spawner->transform().SetPosition({10, 30, 10});  // high above: the pointer must not tip up
    GameObject* pointer = GameObject::Create("Pointer");
    // Inactive until the arrow's renderer exists beneath it, so that the pointer finds it when it
    // starts.
    pointer->SetActive(false);
    auto* lookAt = pointer->AddComponent<LookAt>();
    auto* model = GameObject::Create("Arrow", &pointer->transform())->AddComponent<MeshRenderer>();
    pointer->SetActive(true);
    engine.RunFrame(step);
    // The pointer stands at the origin and the spawner at x 10, z 10, so the heading is 45
    // degrees. The height of 30 must leave the forward direction level.
    EXPECT_NEAR(Yaw(pointer->transform()), 45, 0.01);
    EXPECT_NEAR(pointer->transform().forward().y, 0, 1e-5);
    EXPECT_TRUE(model->enabled());

    Platform::Destroy(spawner);
    engine.RunFrame(step);
    // Two frames are allowed: one for the destruction to take effect and one for the pointer to
    // notice.
    engine.RunFrame(step);
    EXPECT_FALSE(model->enabled());

    GameObject* next = GameObject::Create("Next");
    next->transform().SetPosition({-5, 0, 0});
    // The new target carries no tag, so it can only be followed because it is handed over here.
    lookAt->TargetReset(next);
    engine.RunFrame(step);
    EXPECT_TRUE(model->enabled());
    // A target at x -5 lies at -90 degrees, which may also be reported as 270. Adding 360 and
    // taking the remainder gives 270 for both.
    EXPECT_NEAR(std::fmod(Yaw(pointer->transform()) + 360, 360), 270, 0.01);
}

TEST(RotateTest, SpinsAboutItsOwnAxesUntilStopped) {
    Engine engine;
    GameObject* fan = GameObject::Create("Fan");
    fan->transform().SetEulerAngles({90, 0, 0});  // its own y axis is the world's z now
    auto* rotate = fan->AddComponent<Rotate>();
    rotate->rot = {0, 45, 0};
    // 45 degrees times a speed of 2 makes 90 degrees a second, or 22.5 in each of the four frames
    // below.
    rotate->speed = 2;
    RunFor(engine, 1);
    // Spinning about the world's y axis would swing this vector from z to x, so the check on up.z
    // tells the two axes apart. Forward starts along -y and ends along x.
    const Vector3 up = fan->transform().up();
    const Vector3 forward = fan->transform().forward();
    EXPECT_NEAR(up.z, 1, 1e-4);  // spun about its own y, which stays put
    EXPECT_NEAR(std::abs(forward.x), 1, 1e-4);  // a quarter turn in one second
    rotate->StopRotation();
    RunFor(engine, 1);
    EXPECT_NEAR(fan->transform().forward().x, forward.x, 1e-6);
    EXPECT_NEAR(fan->transform().forward().y, forward.y, 1e-6);
}

TEST(DestroyMeTest, TheObjectGoesAFifthOfASecondAfterItIsEnabled) {
    Engine engine;
    GameObject* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    spark->AddComponent<DestroyMe>();
    // Half a second passes while the object is inactive, well over the fifth it would last if the
    // delay ran from its creation.
    engine.RunFrame(0.5);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    const Ref<GameObject> alive = spark;
    EXPECT_TRUE(alive);  // waits for its enable
    spark->SetActive(true);
    engine.RunFrame(0.1);
    EXPECT_TRUE(alive);
    // 0.1 s was still short of the fifth of a second; this brings the total to 0.25 s and passes
    // it.
    engine.RunFrame(0.15);
    EXPECT_FALSE(alive);
}

} // namespace

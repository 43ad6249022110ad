// Free-roaming animals: each temperament's choice of waypoint and the charge at its distances, the
// decision clock, the flight from the player's trigger, the alarm and run, death, the bullet-time
// freeze and a level without waypoints.
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/Camera.h"
#include "Support/AnimalClips.h"
#include "Support/TestLevelHost.h"
#include "Targets/AdvancedAnimalBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double step = 0.25;  // exact in binary, so waits of whole seconds end on a frame

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// A flat 200 m field with its navigation mesh, a hub with the player's camera at the origin
/// looking along +Z, and one animal with every clip, a disabled agent and the behaviour.
class RoamingTest : public ::testing::Test {
protected:
    Engine engine;
    TestLevelHost* hub = nullptr;
    GameObject* player = GameObject::Create("Player");
    GameObject* animal = GameObject::Create("Animal");
    Animation* animation = nullptr;
    NavMeshAgent* agent = nullptr;
    AdvancedAnimalBehaviour* behaviour = nullptr;

    RoamingTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({-100, 0, -100});
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->SetHeights(std::vector<float>(9 * 9, 0.0f), 9);
        terrain->SetSize({200, 10, 200});
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->cellSize = 0.5f;
        surface->BuildNavMesh();

        hub = GameObject::Create("Hub")->AddComponent<TestLevelHost>();
        hub->Register();
        hub->playerCamera = player->AddComponent<Camera>();

        animal->SetActive(false);
        animation = AddAnimalClips(*animal);
        agent = animal->AddComponent<NavMeshAgent>();
        agent->SetEnabled(false);
        behaviour = animal->AddComponent<AdvancedAnimalBehaviour>();
        behaviour->_walkSpeed = 2;
        behaviour->_runSpeed = 8;
        behaviour->timeBeforeWalk = 3;
        behaviour->timeBeforeRun = 2;
        behaviour->startAnimState = AnimalAnimEnum::Walk;
        behaviour->_alertAnimState = AnimalAnimEnum::Alert;
        behaviour->_runAnimState = AnimalAnimEnum::Run;
        behaviour->_deathAnimState = AnimalAnimEnum::Death;
        Log::Clear();
    }

    /// Places the animal and brings it to life (created, started), ready for startAnimalBehaviour.
    void Place(AIType type, const Vector3& position) {
        behaviour->behaviourType = type;
        animal->transform().SetPosition(position);
        animal->SetActive(true);
        engine.RunFrame(step);
    }

    void AddWaypoint(const Vector3& position) {
        GameObject* waypoint = GameObject::Create("Waypoint" + std::to_string(hub->waypoints.size()));
        waypoint->transform().SetPosition(position);
        hub->waypoints.push_back(&waypoint->transform());
    }

    void RunFor(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }

    bool HeadingFor(const Vector3& point) const { return Flat(agent->destination(), point) < 0.5f; }
};

// ---- the choice of waypoint ----

TEST_F(RoamingTest, AWaypointIsValidByTheTemperamentsDistances) {
    struct Case {
        const char* name;
        AIType type;
        Vector3 waypoint;  // the animal stands at (0, 0, 60), the player at the origin
        bool valid;
    };
    const std::vector<Case> cases = {
        {"shy: 31 from both", AIType::Defencive, {8, 0, 30}, true},
        {"shy: 29 from the animal", AIType::Defencive, {0, 0, 89}, false},
        {"shy: 29 from the player", AIType::Defencive, {0, 0, -29}, false},
        {"wary: 31 from both is too near", AIType::DefenciveBasedOnPlayerDistance, {8, 0, 30}, false},
        {"wary: 51 from both", AIType::DefenciveBasedOnPlayerDistance, {42, 0, 30}, true},
        {"charger: 9 from the player", AIType::Agressive, {0, 0, 9}, true},
        {"charger: 11 from the player", AIType::Agressive, {0, 0, 11}, false},
    };
    Place(AIType::Defencive, {0, 0, 60});
    for (const Case& c : cases) {
        hub->waypoints.clear();
        AddWaypoint(c.waypoint);
        behaviour->behaviourType = c.type;
        EXPECT_EQ(behaviour->IsValidWaypoint(0), c.valid) << c.name;
    }
    hub->waypoints.clear();
    EXPECT_FALSE(behaviour->IsValidWaypoint(0)) << "an index past the list";
}

TEST_F(RoamingTest, AShyAnimalPicksTheOneFarWaypointAndWithNoneFarItTakesTheLastDrawn) {
    Place(AIType::Defencive, {0, 0, 60});
    agent->SetEnabled(true);
    const Vector3 far{60, 0, 40};
    for (int i = 0; i < 7; ++i) AddWaypoint({-4.0f * static_cast<float>(i), 0, 70});  // all within 30 of the animal
    AddWaypoint({5, 0, 10});                                                          // within 30 of the player
    AddWaypoint(far);
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        Random::Seed(seed);
        behaviour->SetRandomPath();
        EXPECT_TRUE(HeadingFor(far)) << "seed " << seed;
    }

    hub->waypoints.pop_back();  // nothing valid left
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Random::Seed(seed);
        int last = 0;
        for (int draw = 0; draw < 100; ++draw) last = Random::Range(0, static_cast<int>(hub->waypoints.size()));
        Random::Seed(seed);
        behaviour->SetRandomPath();
        EXPECT_TRUE(HeadingFor(hub->waypoints[static_cast<std::size_t>(last)]->position())) << "seed " << seed;
    }
}

TEST_F(RoamingTest, WithNoWaypointsTheAnimalStaysWhereItIs) {
    Place(AIType::Defencive, {10, 0, 50});
    behaviour->startAnimalBehaviour();
    RunFor(40);  // past the first wait and a decision
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Flat(animal->transform().position(), {10, 0, 50}), 0.5f);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Walk);
}

TEST_F(RoamingTest, AWaypointInFrontOfTheCameraIsWithinHalfAViewWidthOfItsSides) {
    Place(AIType::DefenciveBasedOnPlayerDistance, {0, 0, 60});
    EXPECT_TRUE(behaviour->IsValidWaypoint(Vector3{0, 0, 50}));
    EXPECT_TRUE(behaviour->IsValidWaypoint(Vector3{60, 0, 50})) << "beside the view, inside the margin";
    EXPECT_FALSE(behaviour->IsValidWaypoint(Vector3{0, 0, -50})) << "behind";
    EXPECT_FALSE(behaviour->IsValidWaypoint(Vector3{500, 0, 10})) << "far to the side";
}

// ---- the charge ----

TEST_F(RoamingTest, AChargerAtFifteenMetresKillsAndAtFifteenAndAHalfHeadsForThePlayer) {
    struct Case {
        float distance;
        bool kills;
    };
    Place(AIType::Agressive, {0, 0, 40});
    agent->SetEnabled(true);
    for (const Case c : std::vector<Case>{{15.5f, false}, {15.0f, true}, {3.0f, true}, {40.0f, false}}) {
        hub->playerKilledBy.clear();
        agent->ResetPath();
        behaviour->distanceFromPlayer = c.distance;
        behaviour->AIManager();
        EXPECT_EQ(hub->playerKilledBy.size(), c.kills ? 1u : 0u) << c.distance;
        EXPECT_EQ(agent->hasPath() && HeadingFor({0, 0, 0}), !c.kills) << c.distance;
    }
}

TEST_F(RoamingTest, AChargerRunsAtThePlayerAndKillsHimOnceWithinFifteenMetres) {
    behaviour->startAnimState = AnimalAnimEnum::Run;
    Place(AIType::Agressive, {20, 0, 70});
    behaviour->startAnimalBehaviour();
    EXPECT_NEAR(behaviour->distanceFromPlayer, std::hypot(20.0f, 70.0f), 0.1f) << "measured at the start";
    EXPECT_TRUE(HeadingFor({0, 0, 0})) << "the first decision comes at once";
    double t = 0;
    while (hub->playerKilledBy.empty() && t < 30) {
        engine.RunFrame(step);
        t += step;
    }
    ASSERT_EQ(hub->playerKilledBy.size(), 1u);
    EXPECT_EQ(hub->playerKilledBy[0], animal);
    EXPECT_LE(behaviour->distanceFromPlayer, AdvancedAnimalBehaviour::killDistance);
    // Ran at about 8 m/s: the 58 m to go took some seconds, not the 12 of a decision wait.
    EXPECT_GT(t, 4);
    EXPECT_LT(t, 11);
}

TEST_F(RoamingTest, ADeadChargerKillsNobody) {
    Place(AIType::Agressive, {0, 0, 12});
    behaviour->startAnimalBehaviour();
    hub->playerKilledBy.clear();
    behaviour->QorvanAnimalDamage_onDie(animal);
    behaviour->QorvanAnimalDamage_onDie(animal);
    RunFor(5);
    EXPECT_TRUE(hub->playerKilledBy.empty());
    ASSERT_EQ(hub->deaths.size(), 1u) << "the hub judges the kill once";
    EXPECT_TRUE(agent->isStopped);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Death);
}

// ---- the decision clock ----

TEST_F(RoamingTest, AShyAnimalPicksAtOnceAndAgainSevenToFourteenSecondsLaterThenEveryTwelveToTwentyFour) {
    Place(AIType::Defencive, {0, 0, 60});
    AddWaypoint({60, 0, 40});
    AddWaypoint({-60, 0, 40});
    behaviour->startAnimalBehaviour();
    ASSERT_TRUE(agent->hasPath()) << "a waypoint at once";
    // Forgetting the path before each frame shows each new decision as a path again.
    std::vector<double> decisions;
    for (double t = step; t <= 80; t += step) {
        agent->ResetPath();
        engine.RunFrame(step);
        if (agent->hasPath()) decisions.push_back(t);
    }
    ASSERT_GE(decisions.size(), 3u);
    EXPECT_GE(decisions[0], 7);
    EXPECT_LE(decisions[0], 14.25);
    for (std::size_t i = 1; i < decisions.size(); ++i) {
        EXPECT_GE(decisions[i] - decisions[i - 1], 12 - 1e-6) << i;
        EXPECT_LE(decisions[i] - decisions[i - 1], 24.25) << i;
    }
}

// ---- alarm and run ----

TEST_F(RoamingTest, AnAlarmStopsAWalkingAnimalAndItRunsOnAfterItsWait) {
    Place(AIType::Defencive, {0, 0, 60});
    AddWaypoint({60, 0, 40});
    behaviour->startAnimalBehaviour();
    RunFor(1);
    EXPECT_FLOAT_EQ(agent->speed, 2);
    behaviour->onAlert();
    behaviour->onAlert();  // only the first counts
    EXPECT_TRUE(behaviour->isAlerted);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Alert);
    RunFor(2);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_FLOAT_EQ(agent->speed, 8);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Run);
    EXPECT_TRUE(HeadingFor({60, 0, 40}));
}

TEST_F(RoamingTest, AnIdleAnimalWalksAfterItsWaitUnlessAlarmedFirst) {
    behaviour->startAnimState = AnimalAnimEnum::Idle;
    Place(AIType::Agressive, {0, 0, 60});
    behaviour->startAnimalBehaviour();
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Idle);
    RunFor(3);
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Walk);
    EXPECT_FLOAT_EQ(agent->speed, 2);
}

// ---- the flight from the player ----

TEST_F(RoamingTest, TheFlightDoesNotRestartWhileUnderWayAndLeavingTheTriggerEndsIt) {
    Place(AIType::DefenciveBasedOnPlayerDistance, {0, 0, 30});
    AddWaypoint({0, 0, 90});  // in front of the camera
    behaviour->startAnimalBehaviour();
    GameObject* triggerObject = GameObject::Create("PlayerTrigger");
    triggerObject->SetTag("PlayerTrigger");
    auto* trigger = triggerObject->AddComponent<SphereCollider>();
    GameObject* otherObject = GameObject::Create("Other");
    auto* other = otherObject->AddComponent<SphereCollider>();

    behaviour->OnTriggerStay(*other);
    EXPECT_FALSE(behaviour->FleeingFromPlayer()) << "only the player's trigger counts";
    behaviour->OnTriggerStay(*trigger);
    EXPECT_TRUE(behaviour->FleeingFromPlayer());
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Run);
    EXPECT_TRUE(HeadingFor({0, 0, 90}));
    behaviour->OnTriggerStay(*trigger);
    engine.RunFrame(step);
    behaviour->OnTriggerStay(*trigger);
    EXPECT_EQ(Log::CountContaining("Triggered"), 1u);
    behaviour->OnTriggerExit(*trigger);
    EXPECT_FALSE(behaviour->FleeingFromPlayer());
    behaviour->OnTriggerStay(*trigger);
    EXPECT_EQ(Log::CountContaining("Triggered"), 2u) << "a new flight once the last one ended";

    behaviour->behaviourType = AIType::Defencive;
    behaviour->OnTriggerExit(*trigger);
    behaviour->OnTriggerStay(*trigger);
    EXPECT_EQ(Log::CountContaining("Triggered"), 2u) << "only the wary kind flees";
}

TEST_F(RoamingTest, AFlightEndsTwoSecondsOnOrSevenWhenThePlayerDrawsAway) {
    struct Case {
        float playerSpeed;  // metres per frame, away from the animal
        double endsAfter;
    };
    Place(AIType::DefenciveBasedOnPlayerDistance, {0, 0, 30});
    GameObject* triggerObject = GameObject::Create("PlayerTrigger");
    triggerObject->SetTag("PlayerTrigger");
    auto* trigger = triggerObject->AddComponent<SphereCollider>();
    for (const Case c : std::vector<Case>{{0, 2}, {0.5f, 7}}) {
        player->transform().SetPosition({0, 0, 0});
        behaviour->OnTriggerStay(*trigger);
        ASSERT_TRUE(behaviour->FleeingFromPlayer());
        double t = 0;
        while (behaviour->FleeingFromPlayer() && t < 20) {
            player->transform().SetPosition(player->transform().position() - Vector3{0, 0, c.playerSpeed});
            engine.RunFrame(step);
            t += step;
        }
        EXPECT_DOUBLE_EQ(t, c.endsAfter) << c.playerSpeed;
    }
}

TEST_F(RoamingTest, ThePlayersTriggerReachesTheAnimalThroughPhysics) {
    // As the templates build it: a kinematic body on the animal and a sensing sphere on a child,
    // the player's small trigger on a child of the rig.
    animal->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* sense = GameObject::Create("Sense");
    sense->transform().SetParent(&animal->transform(), false);
    sense->SetLayer(2);
    auto* sphere = sense->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(25);
    GameObject* triggerObject = GameObject::Create("PlayerTrigger");
    triggerObject->SetTag("PlayerTrigger");
    triggerObject->SetLayer(2);
    triggerObject->transform().SetParent(&player->transform(), false);
    auto* playerTrigger = triggerObject->AddComponent<SphereCollider>();
    playerTrigger->SetIsTrigger(true);
    playerTrigger->SetRadius(0.5f);

    AddWaypoint({0, 0, 120});
    Place(AIType::DefenciveBasedOnPlayerDistance, {0, 0, 40});
    behaviour->startAnimalBehaviour();
    RunFor(1);
    EXPECT_FALSE(behaviour->FleeingFromPlayer()) << "40 m off: out of its senses";
    agent->SetEnabled(false);  // hold it where it is; the player walks up to it
    player->transform().SetPosition({0, 0, 20});
    RunFor(0.5);
    EXPECT_TRUE(behaviour->FleeingFromPlayer());
}

// ---- bullet time ----

TEST_F(RoamingTest, BulletTimeStopsTheDistanceRefreshAndTheAnimal) {
    Place(AIType::Defencive, {0, 0, 60});
    AddWaypoint({60, 0, 40});
    behaviour->startAnimalBehaviour();
    RunFor(2);
    player->transform().SetPosition({0, 0, 20});
    RunFor(1.5);
    const float refreshed = behaviour->distanceFromPlayer;
    EXPECT_NEAR(refreshed, glm::distance(animal->transform().position(), Vector3{0, 0, 20}), 3.0f);
    behaviour->SlowDown();
    player->transform().SetPosition({0, 0, -40});
    RunFor(5);
    EXPECT_FLOAT_EQ(behaviour->distanceFromPlayer, refreshed);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FLOAT_EQ(animation->GetState("Walk")->speed, 0.01f);
    EXPECT_FALSE(behaviour->IsRunning("SetTarget"));
}

} // namespace

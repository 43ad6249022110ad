// The combat brain: hearing and sight, the 0.3 s ticks, the attack with the kit's weapon, the
// search after a lost target, reloading, the patrol route, the range after a hurt, hunters, the
// random removal, the off-mesh warning and a friendly NPC's commands.
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/NPCRegistry.h"
#include "Platform/FirstPerson/NPCWeapon.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/WaypointGroup.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Targets/AI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double step = 0.05;

/// A flat 200 m field with its navigation mesh, the player ("FPS Player", a capsule on layer 11)
/// and an "NPC Manager"; the NPC (agent, hit points, weapon, brain, a body box on layer 13) is made
/// by Spawn, facing +Z from the origin.
class CombatTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* player = GameObject::Create("FPS Player");
    PlayerController* body = player->AddComponent<PlayerController>();
    NPCRegistry* registry = GameObject::Create("NPC Manager")->AddComponent<NPCRegistry>();
    GameObject* npc = nullptr;
    AI* brain = nullptr;
    NPCWeapon* weapon = nullptr;

    CombatTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({-100, 0, -100});
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->SetHeights(std::vector<float>(9 * 9, 0.0f), 9);
        terrain->SetSize({200, 10, 200});
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->cellSize = 0.5f;
        surface->BuildNavMesh();
        player->SetTag("Player");
        player->SetLayer(11);
        auto* capsule = player->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        PlacePlayer({0, 0, 200});
        Random::Seed(7);
    }

    /// Makes the NPC; configure runs on the brain before it is enabled.
    template <class Configure>
    void Spawn(Configure configure, const Vector3& position = {0, 0, 0}) {
        npc = GameObject::Create("Guard");
        npc->SetActive(false);
        npc->transform().SetPosition(position);
        npc->AddComponent<NavMeshAgent>();
        npc->AddComponent<CharacterDamage>();
        weapon = npc->AddComponent<NPCWeapon>();
        weapon->inaccuracy = 0;
        brain = npc->AddComponent<AI>();
        brain->factionNum = 2;
        brain->targetEyeHeight = 1.2f;  // the player's chest: a sight line clear of the ground
        GameObject* chest = GameObject::Create("Chest", &npc->transform());
        chest->SetLayer(13);
        chest->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
        configure(*brain);
        npc->SetActive(true);
        engine.RunFrame(step);
    }
    void Spawn() {
        Spawn([](AI&) {});
    }

    void PlacePlayer(const Vector3& position) { player->transform().SetPosition(position); }
    void RunFor(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }
    bool Attacking() const { return brain->IsRunning("AttackTarget"); }
};

// ---- perception ----

TEST_F(CombatTest, HearingNeedsAHostileOrAttackedNpcWithinTheListenRange) {
    struct Case {
        const char* name;
        int faction;
        bool attacked;
        float distance;  // of the player from the NPC's eye, along +Z
        bool hears;
    };
    const std::vector<Case> cases = {
        {"hostile within range", 2, false, 29.9f, true},
        {"hostile just outside", 2, false, 30.1f, false},
        {"friendly within range", 1, false, 10, false},
        {"friendly the player attacked", 1, true, 10, true},
    };
    Spawn([](AI& ai) { ai.standWatch = true; });
    for (const Case& c : cases) {
        brain->factionNum = c.faction;
        brain->playerAttacked = c.attacked;
        brain->heardPlayer = brain->pursueTarget = false;
        PlacePlayer({0, 0.4f, c.distance});
        brain->CanSeeTarget();
        EXPECT_EQ(brain->heardPlayer, c.hears) << c.name;
        EXPECT_EQ(brain->pursueTarget, c.hears) << c.name;
    }
}

TEST_F(CombatTest, AFriendlyNpcSeesThePlayerInRangeButRecordsNoHit) {
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.factionNum = 1;
    });
    PlacePlayer({0, 0, 10});
    brain->CanSeeTarget();
    EXPECT_FALSE(brain->heardPlayer);
    EXPECT_TRUE(brain->targetVisible);
    EXPECT_FALSE(brain->attackHit.collider);

    brain->factionNum = 2;
    brain->heardPlayer = true;  // hearing done: the sight test runs
    brain->CanSeeTarget();
    EXPECT_TRUE(brain->targetVisible);
    EXPECT_EQ(brain->attackHit.gameObject(), player);
}

TEST_F(CombatTest, ThePlayerIsSeenUpToTheAttackRangeExactly) {
    Spawn([](AI& ai) { ai.standWatch = true; });
    brain->heardPlayer = true;
    // Eye to eye at the same height: the NPC's 0.4 m up, the player's 1.2 m.
    for (auto [distance, seen] : std::vector<std::pair<float, bool>>{{30.0f, true}, {30.01f, false}}) {
        PlacePlayer({0, -0.8f, distance});
        brain->CanSeeTarget();
        EXPECT_EQ(brain->targetVisible, seen) << distance;
        EXPECT_EQ(brain->sightBlocked, !seen) << distance;
    }
}

TEST_F(CombatTest, ThePlayerBehindIsUnseenUnlessHuntedHurtHeardOrStillSearchedFor) {
    struct Case {
        const char* name;
        void (*prepare)(AI&);
        bool seen;
    };
    const std::vector<Case> cases = {
        {"plainly behind", [](AI&) {}, false},
        {"a hunter", [](AI& ai) { ai.huntPlayer = true; }, true},
        {"hurt 2 s ago", [](AI& ai) { ai.attackedTime = static_cast<float>(Time::time()) - 2; }, true},
        {"heard him", [](AI& ai) { ai.heardPlayer = true; }, true},
        {"within the search timeout", [](AI& ai) { ai.timeout = static_cast<float>(Time::time()) + 3; }, true},
    };
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.listenRange = 0;  // hearing would take over before the sight test
    });
    PlacePlayer({1, 0.4f, -20});  // dot with the facing about -1
    for (const Case& c : cases) {
        brain->huntPlayer = brain->heardPlayer = false;
        brain->attackedTime = -16;
        brain->timeout = 0;
        c.prepare(*brain);
        brain->CanSeeTarget();
        EXPECT_EQ(brain->targetVisible, c.seen) << c.name;
        EXPECT_EQ(brain->playerIsBehind, !c.seen) << c.name;
    }
    PlacePlayer({20, 0.4f, 1});  // beside him is not behind
    brain->CanSeeTarget();
    EXPECT_TRUE(brain->targetVisible);
}

TEST_F(CombatTest, AWallBetweenHidesNothingButStopsTheHitRecord) {
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.heardPlayer = true;
    });
    PlacePlayer({0, 0, 20});
    brain->CanSeeTarget();
    ASSERT_EQ(brain->attackHit.gameObject(), player);

    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 10});
    wall->AddComponent<BoxCollider>()->SetSize({6, 4, 0.3f});
    brain->attackHit = {};
    brain->CanSeeTarget();
    EXPECT_TRUE(brain->targetVisible);
    EXPECT_FALSE(brain->sightBlocked);
    EXPECT_FALSE(brain->attackHit.collider);
    EXPECT_TRUE(std::any_of(brain->hits.begin(), brain->hits.end(),
                            [&](const RaycastHit& hit) { return hit.gameObject() == wall; }));
}

// ---- ticks and the attack ----

TEST_F(CombatTest, StandWatchTestsEveryThreeTenthsAndHandsOverToTheAttackOnHearing) {
    Spawn([](AI& ai) { ai.standWatch = true; });  // its first tick ran as it spawned
    RunFor(0.1);
    PlacePlayer({0, 0, 20});  // within hearing, between two ticks
    RunFor(0.1);
    EXPECT_FALSE(brain->heardPlayer) << "heard before the next tick";
    RunFor(0.15);
    EXPECT_TRUE(brain->heardPlayer) << "the tick at 0.3 s";
    RunFor(0.1);
    EXPECT_TRUE(Attacking());
}

TEST_F(CombatTest, AGuardInRangeTurnsShootsThePlayerAndReloadsAfterEveryThirdShot) {
    Spawn([](AI& ai) { ai.standWatch = true; });
    PlacePlayer({3, 0, 10});  // off the axes: he must turn first
    RunFor(1.5);
    ASSERT_TRUE(Attacking());
    while (weapon->shotsFired < 3 && Time::time() < 20) engine.RunFrame(step);
    ASSERT_EQ(weapon->shotsFired, 3);
    EXPECT_TRUE(brain->isReloading) << "the third shot empties the magazine";
    EXPECT_EQ(weapon->targetHits, 3);
    EXPECT_EQ(body->hitPoints, 100 - 3 * weapon->damage);
    const double reloadStart = Time::time();
    while (brain->isReloading && Time::time() < 30) {
        engine.RunFrame(step);
        ASSERT_EQ(weapon->shotsFired, 3) << "no shot while reloading";
    }
    EXPECT_NEAR(Time::time() - reloadStart, brain->startReloading + brain->reloadTime, 0.5);
    EXPECT_TRUE(brain->attackFinished);
    RunFor(2);
    EXPECT_GT(weapon->shotsFired, 3);
}

TEST_F(CombatTest, AMagazineOfNoSizeNeverReloads) {
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.magzineSize = 0;
    });
    PlacePlayer({3, 0, 10});
    while (weapon->shotsFired < 5 && Time::time() < 30) {
        engine.RunFrame(step);
        ASSERT_FALSE(brain->isReloading);
    }
    EXPECT_EQ(weapon->shotsFired, 5);
}

TEST_F(CombatTest, ALostTargetIsSearchedForSixSecondsThenGivenUp) {
    // A guard on a tower: his eye 9 m up, so the player 29.6 m off is in reach but out of sight.
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.eyeHeight = 9;
        ai.shootRange = 2;
        ai.runSpeed = 0.5f;
        ai.walkSpeed = 0.2f;
    });
    PlacePlayer({0, 0, 20});
    RunFor(1.5);
    ASSERT_TRUE(Attacking());
    const float lastSighting = brain->timeout - 6;
    auto keepAway = [&](double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) {
            PlacePlayer(npc->transform().position() + Vector3{0, 0, 29.6f});
            engine.RunFrame(step);
        }
    };
    keepAway(2);
    EXPECT_FALSE(brain->targetVisible);
    EXPECT_TRUE(Attacking()) << "searching";
    EXPECT_FLOAT_EQ(brain->speedAmt, brain->runSpeed);
    EXPECT_NEAR(npc->GetComponent<NavMeshAgent>()->destination().z, player->transform().position().z, 1.0f);
    keepAway(lastSighting + 6.5 - Time::time());
    EXPECT_FALSE(Attacking()) << "given up";
    EXPECT_FALSE(brain->heardTarget);
}

TEST_F(CombatTest, ATravelRequestDuringAShotIsIgnored) {
    Spawn([](AI& ai) { ai.standWatch = true; });
    NavMeshAgent* agent = npc->GetComponent<NavMeshAgent>();
    brain->attackFinished = false;
    brain->speedAmt = 3;
    brain->TravelToPoint({40, 0, 40});
    EXPECT_GT(Distance(agent->destination(), Vector3{40, 0, 40}), 1.0f);
    brain->attackFinished = true;
    brain->TravelToPoint({40, 0, 40});
    EXPECT_LT(Distance(agent->destination(), Vector3{40, 0, 40}), 1.0f);
}

TEST_F(CombatTest, AnAnimatorModeNpcDrivesItsBooleansAndNeverReloads) {
    Spawn([](AI& ai) {
        Animator* animator = ai.gameObject().AddComponent<Animator>();
        for (const char* name : {"Idle", "Walk", "Run", "Attacking"}) animator->parameters.push_back({name, false});
        ai.animatorMode = true;
        ai.standWatch = true;
        ai.magzineSize = 2;
    });
    Animator* animator = npc->GetComponent<Animator>();
    auto bools = [&] {
        std::string on;
        for (const char* name : {"Idle", "Walk", "Run", "Attacking"})
            if (animator->GetBool(name)) on += std::string(on.empty() ? "" : "+") + name;
        return on;
    };
    EXPECT_EQ(bools(), "Idle");
    brain->speedAmt = brain->runSpeed;
    brain->TravelToPoint({30, 0, 30});
    EXPECT_EQ(bools(), "Run");
    brain->speedAmt = brain->walkSpeed;
    brain->TravelToPoint({30, 0, 30});
    EXPECT_EQ(bools(), "Walk");

    PlacePlayer({3, 0, 10});
    while (weapon->shotsFired < 1 && Time::time() < 20) engine.RunFrame(step);
    EXPECT_EQ(bools(), "Attacking") << "the shooting pose";
    while (weapon->shotsFired < 4 && Time::time() < 40) {
        engine.RunFrame(step);
        ASSERT_FALSE(brain->isReloading);
    }
    EXPECT_EQ(brain->shootCount, 1) << "shots are not counted";
}

// ---- hurt, hunters, spawning ----

TEST_F(CombatTest, BeingHurtSetsTheTargetAndWidensTheRangeSixfoldForSixSeconds) {
    Spawn([](AI& ai) {
        ai.standWatch = true;
        ai.listenRange = 0;
    });
    npc->GetComponent<CharacterDamage>()->ApplyDamage(10, {}, {}, &player->transform(), true, false);
    EXPECT_TRUE(brain->playerAttacked);
    EXPECT_TRUE(brain->damaged);
    EXPECT_EQ(brain->target.Get(), &player->transform());
    RunFor(0.35);
    EXPECT_FLOAT_EQ(brain->attackRangeAmt, 180);
    brain->attackedTime = static_cast<float>(Time::time()) - 6.1f;
    RunFor(0.35);
    EXPECT_FLOAT_EQ(brain->attackRangeAmt, 30);
}

TEST_F(CombatTest, AHunterTakesTheWholeMapAndTheHostileFactionAtSpawn) {
    Spawn([](AI& ai) {
        ai.huntPlayer = true;
        ai.factionNum = 1;
    });
    PlacePlayer({0, 0, 60});
    EXPECT_EQ(brain->factionNum, 2);
    EXPECT_FLOAT_EQ(brain->attackRange, 2048);
    EXPECT_TRUE(Attacking());
    RunFor(2);
    EXPECT_GT(npc->transform().position().z, 1) << "running at the player";
}

TEST_F(CombatTest, ARandomSpawnChanceOfZeroRemovesTheNpcAndOneKeepsIt) {
    ObjectId kept, removed;
    Spawn([&](AI& ai) {
        ai.randomSpawnChance = 1;
        kept = ai.gameObject().Id();
    });
    Spawn([&](AI& ai) {
        ai.randomSpawnChance = 0;
        removed = ai.gameObject().Id();  // gone by the end of its first frame
    });
    EXPECT_NE(Object::Resolve(kept), nullptr);
    EXPECT_EQ(Object::Resolve(removed), nullptr);
    EXPECT_EQ(registry->Npcs.size(), 2u);  // each registered before the draw
}

TEST_F(CombatTest, AnNpcOffTheMeshSaysSoAndStartsNothing) {
    Log::Clear();
    Spawn([](AI&) {}, {0, 50, 500});
    EXPECT_EQ(Log::CountContaining(AI::offMeshMessage), 1u);
    EXPECT_FALSE(brain->IsRunning("StandWatch"));
    EXPECT_FALSE(brain->IsRunning("PlayFootSteps"));
}

// ---- patrol ----

TEST_F(CombatTest, ARoutePingPongsAndAOnceRouteEndsInStandWatchAtItsLastWaypoint) {
    GameObject* route = GameObject::Create("Route");
    for (int i = 0; i < 3; ++i)
        GameObject::Create("W" + std::to_string(i), &route->transform())->transform().SetPosition({10.0f * i, 0, 20});
    auto* group = route->AddComponent<WaypointGroup>();
    Spawn([&](AI& ai) {
        ai.factionNum = 1;  // nobody to fight
        ai.waypointGroup = group;
    });
    std::vector<int> visits;
    Transform* at = group->At(0);
    for (int i = 0; i < 6; ++i) {
        visits.push_back(group->IndexOf(at));
        at = brain->PickNextWaypoint(at, group->IndexOf(at));
    }
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 1, 0, 1}));

    brain->patrolOnce = true;
    brain->countBackwards = false;
    brain->curWayPoint = group->At(0);
    brain->walkSpeed = 4;
    RunFor(15);
    EXPECT_TRUE(brain->IsRunning("StandWatch"));
    EXPECT_FALSE(brain->IsRunning("Patrol"));
    EXPECT_LT(Distance(npc->transform().position(), group->At(2)->position()), brain->pickNextDestDist + 0.5f);
    EXPECT_LT(Distance(brain->startPosition, group->At(2)->position()), 0.01f);
}

// ---- a friendly NPC's commands ----

TEST_F(CombatTest, AFriendlyNpcFollowsOnTheFirstUseAndStaysOnTheNext) {
    Spawn([](AI& ai) {
        ai.factionNum = 1;
        ai.followOnUse = true;
        ai.standWatch = true;
        ai.attackRange = 0;  // he never takes the player for a target
        ai.walkSpeed = 2;
        ai.runSpeed = 5;
    });
    PlacePlayer({0, 0, 20});
    RunFor(1);
    brain->CommandNPC();
    EXPECT_TRUE(brain->followPlayer);
    brain->CommandNPC();  // within half a second: ignored
    EXPECT_TRUE(brain->followPlayer);
    RunFor(8);
    EXPECT_LT(Distance(npc->transform().position(), player->transform().position()), 4);
    EXPECT_EQ(weapon->shotsFired, 0);

    brain->CommandNPC();
    EXPECT_FALSE(brain->followPlayer) << "stay";
    const Vector3 home = npc->transform().position();
    PlacePlayer({30, 0, 40});
    RunFor(3);
    EXPECT_LT(Distance(npc->transform().position(), home), brain->pickNextDestDist + 0.5f);
}

} // namespace

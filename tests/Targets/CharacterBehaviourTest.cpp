// People: the state table of playAnimation, the start by start state and kind, the alarm and the
// run, escapes and finished tasks, death (a bomb carrier, a driver, a laser sniper), hit points and
// headshots; the armed person's alarm and body parts.
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/SphereCollider.h"
#include "Targets/AI.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/ExplosiveObject.h"
#include "Targets/LaserSight.h"
#include "Targets/LocationDamageModified.h"
#include "Targets/NPCCharacterBehaviour.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Targets/SimpleVehicle.h"
#include "Targets/StartFiring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using S = CharacterAnimEnum;

constexpr double step = 0.25;

/// A laser that counts its starts.
class CountingLaser final : public Component, public LaserSight {
public:
    int starts = 0;
    void ResetTarget() override { ++starts; }
};
SNIPER_COMPONENT(CountingLaser);

/// A man on a straight 100-unit route with a clip of every state, hit points wired to his death
/// reaction, and a head collider.
class CharacterTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* routeObject = GameObject::Create("Route");
    GameObject* man = GameObject::Create("Man");
    Animation* animation = nullptr;
    PathMover* mover = nullptr;
    CharacterBehaviour* behaviour = nullptr;
    QorvanCharacterDamage* damage = nullptr;
    Collider* head = nullptr;
    std::vector<GameObject*> alerted, escaped;
    Connection alertConnection, escapeConnection;

    CharacterTest() {
        routeObject->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 0, 100}};
        animation = man->AddComponent<Animation>();
        animation->playAutomatically = false;
        for (const auto& [name, value] : EnumNames<CharacterAnimEnum>::values) {
            if (value == S::NONE) continue;
            AnimationClip clip;
            clip.name = std::string(name);
            clip.length = 1;
            clip.wrapMode = WrapMode::Loop;
            animation->AddClip(clip);
        }
        mover = man->AddComponent<PathMover>();
        mover->route = routeObject->GetComponent<WaypointRoute>();
        mover->speed = 5;
        mover->SetEnabled(false);
        behaviour = man->AddComponent<CharacterBehaviour>();
        behaviour->_walkSpeed = 2;
        behaviour->_runSpeed = 8;
        behaviour->timeBeforeWalk = 3;
        behaviour->timeBeforeRun = 2;
        behaviour->type = CharacterTypeEnum::CIVILIANMALE;
        behaviour->startAnimState = S::unarmed_idle_01;
        behaviour->_alertAnimState = S::Alert_02;
        behaviour->_deathAnimState = S::front_death;
        behaviour->_runAnimState = S::standard_run_inPlace;
        GameObject* headObject = GameObject::Create("Head", &man->transform());
        headObject->SetTag("Head");
        head = headObject->AddComponent<SphereCollider>();
        damage = man->AddComponent<QorvanCharacterDamage>();
        damage->OnDie.calls.push_back({man->Id(), "CharacterBehaviour", "QorvanCharacterDamage_onDie", {}, true});
        alertConnection = CharacterBehaviour::OnCharacterAlert.Add([this](GameObject* p) { alerted.push_back(p); });
        escapeConnection = CharacterBehaviour::OnCharacterEscaped.Add([this](GameObject* p) { escaped.push_back(p); });
        Log::Clear();
    }
    ~CharacterTest() override {
        CharacterBehaviour::OnCharacterAlert.Remove(alertConnection);
        CharacterBehaviour::OnCharacterEscaped.Remove(escapeConnection);
    }

    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }
    const std::string& Clip() const { return animation->playingClip; }
    void Shoot(float amount) { damage->ApplyDamage(amount, {0, 0, 1}, {0, 0, -50}, nullptr, true, false, nullptr, 0); }
};

// ---- the state table ----

TEST_F(CharacterTest, EachStatePlaysItsClipSetsItsFlagAndItsRouteSpeed) {
    struct Row {
        S state;
        bool clip, walks, runs;
        float speed;  // the route speed afterwards (5 = unchanged)
    };
    const std::vector<Row> rows = {
        {S::NONE, false, false, false, 5},
        {S::unarmed_idle_01, true, false, false, 5},
        {S::Girl_walk_inPlace, true, true, false, 2},
        {S::Girl_normal_run_inPlace, true, true, false, 2},
        {S::fast_run_inPlace_Girl, true, false, true, 8},
        {S::walking_inPlace, true, true, false, 2},
        {S::standard_run_inPlace, true, false, true, 8},
        {S::Suitcase_walk, true, true, false, 2},
        {S::Suitcase_Run, true, false, true, 8},
        {S::Shoot, true, false, false, 5},
        {S::hostage_idle, true, false, false, 5},
        {S::walking_inPlace_readingNewsPaper, true, true, false, 5},
        {S::waving_hand, false, false, false, 5},
        {S::signal_transmitting, false, false, false, 5},
        {S::bomb_planting, false, false, false, 5},
        {S::locker_opening, false, false, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CharacterAnimName(row.state));
        GameObject* copy = Platform::Instantiate(*man);
        auto* each = copy->GetComponent<CharacterBehaviour>();
        auto* eachAnimation = copy->GetComponent<Animation>();
        each->playAnimation(row.state);
        EXPECT_EQ(eachAnimation->playingClip, row.clip ? CharacterAnimName(row.state) : "");
        EXPECT_EQ(each->isWalking, row.walks);
        EXPECT_EQ(each->isRunning, row.runs);
        EXPECT_EQ(copy->GetComponent<PathMover>()->speed, row.speed);
        EXPECT_EQ(each->_currentAnimstate, row.state);
        Platform::Destroy(copy);
    }
    // Every state from 1 to 28 has a clip of its name, none from 29 on.
    for (int raw = 0; raw <= 32; ++raw)
        EXPECT_EQ(CharacterStateRowOf(static_cast<S>(raw)).clip, raw >= 1 && raw <= 28) << raw;
}

// ---- the start ----

TEST_F(CharacterTest, StartStateAndKindDecideTheClipAndTheWalkAfterTheIdleWait) {
    struct Case {
        S start;
        CharacterTypeEnum type;
        bool newspaper;
        bool moverStartsItself;
        std::string clipAtStart;  // "" = the behaviour plays nothing
        S walk;                   // NONE = never walks by itself
        float speedAfter;
    };
    const std::vector<Case> cases = {
        {S::unarmed_idle_01, CharacterTypeEnum::CIVILIANMALE, false, false, "unarmed_idle_01", S::walking_inPlace, 2},
        {S::texting_while_standing, CharacterTypeEnum::CIVILIANFEMALE, false, false, "texting_while_standing",
         S::Girl_walk_inPlace, 2},
        {S::unarmed_idle_01, CharacterTypeEnum::POLICE, false, false, "unarmed_idle_01", S::Girl_walk_inPlace, 2},
        {S::Suitcase_idle, CharacterTypeEnum::CIVILIANMALE, false, false, "Suitcase_idle", S::Suitcase_walk, 2},
        {S::Suitcase_idle, CharacterTypeEnum::ENEMY, true, false, "Suitcase_idle",
         S::walking_inPlace_readingNewsPaper, 2},
        // a route that starts by itself keeps its own speed under the newspaper walk...
        {S::Suitcase_idle, CharacterTypeEnum::CIVILIANMALE, true, true, "Suitcase_idle",
         S::walking_inPlace_readingNewsPaper, 5},
        // ...but not under the suitcase walk
        {S::Suitcase_idle, CharacterTypeEnum::CIVILIANMALE, false, true, "Suitcase_idle", S::Suitcase_walk, 2},
        {S::Suitcase_idle, CharacterTypeEnum::POLICE, false, false, "Suitcase_idle", S::Girl_walk_inPlace, 2},
        {S::bomb_planting, CharacterTypeEnum::ENEMY, false, false, "", S::walking_inPlace, 2},
        {S::locker_opening, CharacterTypeEnum::ENEMY, false, false, "", S::walking_inPlace, 2},
        {S::hostage_idle, CharacterTypeEnum::CIVILIANMALE, false, false, "hostage_idle", S::NONE, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CharacterAnimName(c.start) + " " + std::to_string(static_cast<int>(c.type)));
        GameObject* copy = Platform::Instantiate(*man);
        auto* each = copy->GetComponent<CharacterBehaviour>();
        auto* eachMover = copy->GetComponent<PathMover>();
        each->startAnimState = c.start;
        each->type = c.type;
        each->isReadingNewsPaper = c.newspaper;
        eachMover->onStart = c.moverStartsItself;
        each->startCharacterBehaviour();
        EXPECT_TRUE(eachMover->enabled());
        EXPECT_EQ(copy->GetComponent<Animation>()->playingClip, c.clipAtStart);
        Run(2.75);
        EXPECT_FALSE(each->isWalking);
        Run(0.25);
        EXPECT_EQ(each->isWalking, c.walk != S::NONE);
        if (c.walk != S::NONE) {
            EXPECT_EQ(each->_currentAnimstate, c.walk);
            EXPECT_EQ(copy->GetComponent<Animation>()->playingClip, CharacterAnimName(c.walk));
            EXPECT_TRUE(eachMover->isMoving());
            EXPECT_EQ(eachMover->speed, c.speedAfter);
        }
        Platform::Destroy(copy);
        engine.RunFrame(step);
    }
}

TEST_F(CharacterTest, DeathDuringTheIdleWaitCancelsTheWalk) {
    behaviour->startCharacterBehaviour();
    Run(1);
    Shoot(100);
    Run(3);
    EXPECT_FALSE(behaviour->isWalking);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(Clip(), "front_death");
}

// ---- alarm and run ----

TEST_F(CharacterTest, AlarmOnceThenRunAtRunSpeedAfterTheWait) {
    behaviour->startCharacterBehaviour();
    Run(4);  // walking
    ASSERT_TRUE(behaviour->isWalking);
    const float stoppedAt = man->transform().position().z;
    behaviour->onAlert();
    EXPECT_EQ(Clip(), "Alert_02");
    EXPECT_TRUE(mover->isPaused());
    behaviour->timeBeforeRun = 0;
    behaviour->onAlert();  // a second alarm changes nothing
    ASSERT_EQ(alerted.size(), 1u);
    EXPECT_EQ(alerted[0], man);
    Run(1.75);
    EXPECT_NEAR(man->transform().position().z, stoppedAt, 1e-4);
    Run(0.25);
    EXPECT_TRUE(behaviour->isRunning);
    EXPECT_EQ(Clip(), "standard_run_inPlace");
    EXPECT_EQ(mover->speed, 8);
    Run(1);
    EXPECT_GT(man->transform().position().z, stoppedAt + 6);
}

TEST_F(CharacterTest, EscapeAlwaysRaisesAFinishedTaskOnlyUnalarmed) {
    behaviour->characterDoneHisWork(nullptr);
    behaviour->characterEscaped(routeObject);  // the argument is not his object: he is reported
    ASSERT_EQ(escaped.size(), 2u);
    EXPECT_EQ(escaped[1], man);
    behaviour->onAlert();
    behaviour->characterDoneHisWork(nullptr);
    EXPECT_EQ(escaped.size(), 2u);
    behaviour->characterEscaped(nullptr);
    EXPECT_EQ(escaped.size(), 3u);
}

// ---- death ----

TEST_F(CharacterTest, DamageEqualToTheHitPointsKillsOnceAndTheBodyGoesFiveSecondsLater) {
    Shoot(40);
    EXPECT_EQ(damage->hitPoints, 60);
    EXPECT_FALSE(behaviour->isDead);
    Shoot(60);
    EXPECT_EQ(damage->hitPoints, 0);
    EXPECT_TRUE(behaviour->isDead);
    EXPECT_EQ(Clip(), "front_death");
    behaviour->_deathAnimState = S::left_death;
    Shoot(50);  // a dead person takes no more hits
    EXPECT_EQ(Clip(), "front_death");
    const ObjectId id = man->Id();
    Run(4.75);
    EXPECT_NE(Object::Resolve(id), nullptr);
    Run(0.5);
    EXPECT_EQ(Object::Resolve(id), nullptr);
}

TEST_F(CharacterTest, OnlyAHeadColliderCountsAsAHeadshot) {
    EXPECT_FALSE(damage->isHeadshot(nullptr));
    GameObject* body = GameObject::Create("Body", &man->transform());
    EXPECT_FALSE(damage->isHeadshot(body->AddComponent<SphereCollider>()));
    EXPECT_FALSE(damage->hitHeadShot);
    EXPECT_TRUE(damage->isHeadshot(head));
    EXPECT_TRUE(damage->hitHeadShot);
}

TEST_F(CharacterTest, ABombCarrierKilledByABodyShotSetsOffTheBombAHeadshotDoesNot) {
    for (bool headshot : {false, true}) {
        SCOPED_TRACE(headshot ? "headshot" : "body shot");
        GameObject* copy = Platform::Instantiate(*man);
        GameObject* bomb = GameObject::Create("Bomb", &copy->transform());
        auto* charge = bomb->AddComponent<ExplosiveObject>();
        bomb->SetActive(false);
        auto* each = copy->GetComponent<CharacterBehaviour>();
        auto* eachDamage = copy->GetComponent<QorvanCharacterDamage>();
        each->HeadshotKill = true;
        each->explosiveObject = bomb;
        each->_bombDeathAnimState = S::flying_back_death;
        Log::Clear();
        if (headshot) eachDamage->isHeadshot(copy->transform().Find("Head")->gameObject().GetComponent<Collider>());
        eachDamage->ApplyDamage(100, {}, {}, nullptr, true, false, nullptr, 0);
        EXPECT_EQ(bomb->activeSelf(), !headshot);
        EXPECT_EQ(each->_currentAnimstate, headshot ? S::front_death : S::flying_back_death);
        EXPECT_EQ(Log::CountContaining("went off"), headshot ? 0u : 1u);
        // The body shot's 100 damage sets off a charge of the default hit points on its fuse.
        EXPECT_EQ(charge->detonated(), !headshot);
        EXPECT_FALSE(charge->exploded());
        Run(step);
        EXPECT_EQ(charge->exploded(), !headshot);
    }
}

TEST_F(CharacterTest, ADriverStopsHisCarAndALaserSniperHasHisLaserFromShootToDeath) {
    GameObject* car = GameObject::Create("Car");
    auto* carMover = car->AddComponent<PathMover>();
    carMover->route = routeObject->GetComponent<WaypointRoute>();
    carMover->onStart = true;
    auto* vehicle = car->AddComponent<SimpleVehicle>();
    vehicle->pathMoverObj = carMover;
    behaviour->isOnVehicle = true;
    behaviour->vehicleSM = carMover;
    behaviour->vehicleTiresScript = vehicle;

    GameObject* laser = GameObject::Create("Laser");
    auto* sight = laser->AddComponent<CountingLaser>();
    auto* companion = man->AddComponent<StartFiring>();
    companion->laserHandler = sight;
    behaviour->isLaserEnemy = true;
    behaviour->startFiringLaser = companion;

    Run(1);
    ASSERT_TRUE(carMover->isMoving());
    behaviour->playAnimation(S::Shoot);
    EXPECT_EQ(sight->starts, 1);
    const ObjectId laserId = laser->Id();
    Shoot(100);
    EXPECT_FALSE(carMover->isMoving());
    EXPECT_FALSE(vehicle->isActive);
    engine.RunFrame(step);
    EXPECT_EQ(Object::Resolve(laserId), nullptr);
}

// ---- armed people ----

TEST(ArmedPersonTest, TheFirstAlarmWidensTheBrainsRangesOnce) {
    Engine engine;
    GameObject* npc = GameObject::Create("Npc");
    auto* brain = npc->AddComponent<AI>();
    brain->shootRange = 10;
    auto* behaviour = npc->AddComponent<NPCCharacterBehaviour>();
    behaviour->ShootRange = 80;
    behaviour->AttackRange = 40;
    engine.RunFrame(step);
    behaviour->onAlert();
    EXPECT_EQ(brain->shootRange, 80);
    EXPECT_EQ(brain->attackRange, 40);
    behaviour->ShootRange = 5;
    brain->shootRange = 20;
    behaviour->onAlert();
    EXPECT_EQ(brain->shootRange, 20);
}

TEST(ArmedPersonTest, BodyPartsPassHitsToTheBrainsHitPointsAndWithoutABrainLogAndIgnore) {
    Engine engine;
    GameObject* npc = GameObject::Create("Npc");
    auto* hitPoints = npc->AddComponent<CharacterDamage>();
    auto* brain = npc->AddComponent<AI>();
    GameObject* part = GameObject::Create("Chest", &npc->transform());
    auto* chest = part->AddComponent<LocationDamageModified>();
    std::vector<GameObject*> deaths;
    Connection died = CharacterDamage::OnCharacterDeath.Add([&](GameObject* who) { deaths.push_back(who); });
    engine.RunFrame(step);

    Log::Clear();
    chest->ApplyDamage(30, {}, {}, nullptr, true, false);
    EXPECT_EQ(Log::Last(), LocationDamageModified::missingBrainMessage);
    EXPECT_EQ(hitPoints->hitPoints, 100);

    chest->AIComponent = brain;
    chest->ApplyDamage(30, {}, {}, nullptr, true, false);
    EXPECT_EQ(hitPoints->hitPoints, 70);
    EXPECT_TRUE(brain->enabled());
    chest->ApplyDamage(70, {}, {}, nullptr, true, false);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], npc);
    EXPECT_FALSE(brain->enabled());  // a fallen person's brain switches off
    chest->ApplyDamage(70, {}, {}, nullptr, true, false);
    EXPECT_EQ(deaths.size(), 1u);
    CharacterDamage::OnCharacterDeath.Remove(died);
}

TEST(ArmedPersonTest, ALivingPersonsPartStopsCollidingWithAFallenOnesOnly) {
    Engine engine;
    auto part = [](const char* name, AI* brain) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<BoxCollider>();
        object->AddComponent<LocationDamageModified>()->AIComponent = brain;
        return object;
    };
    AI* living = GameObject::Create("Living")->AddComponent<AI>();
    AI* fallen = GameObject::Create("Fallen")->AddComponent<AI>();
    AI* alsoLiving = GameObject::Create("AlsoLiving")->AddComponent<AI>();
    GameObject* mine = part("Mine", living);
    GameObject* dead = part("Dead", fallen);
    GameObject* other = part("Other", alsoLiving);
    engine.RunFrame(step);
    fallen->SetEnabled(false);
    auto touch = [&](GameObject* receiver, GameObject* toucher) {
        Collision collision;
        collision.collider = toucher->GetComponent<Collider>();
        collision.thisCollider = receiver->GetComponent<Collider>();
        receiver->GetComponent<LocationDamageModified>()->OnCollisionEnter(collision);
    };
    touch(mine, other);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*mine->GetComponent<Collider>(), *other->GetComponent<Collider>()));
    touch(dead, mine);  // a fallen person's part does nothing itself
    EXPECT_FALSE(Physics::GetIgnoreCollision(*mine->GetComponent<Collider>(), *dead->GetComponent<Collider>()));
    touch(mine, dead);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*mine->GetComponent<Collider>(), *dead->GetComponent<Collider>()));
}

} // namespace

// The city set pieces: the hostage and his guard, the briefcase handover and its cancelling by any
// alarm, the tyre burst of a plain, an escaping and a gang car, and the car's wheels.
#include "Gameplay/BreifcaseExchange.h"
#include "Gameplay/BurstTire.h"
#include "Gameplay/HostageMechanism.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/SimpleVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Platform;
using S = CharacterAnimEnum;

constexpr double step = 0.25;

class SetPieceTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* route = GameObject::Create("Route");

    SetPieceTest() {
        route->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 0, 200}};
        Log::Clear();
    }

    /// A walker on the route with every clip, started walking at walk speed 2.
    CharacterBehaviour* Person(const std::string& name, bool startsWalking = true) {
        GameObject* object = GameObject::Create(name);
        auto* animation = object->AddComponent<Animation>();
        animation->playAutomatically = false;
        for (const auto& [clipName, value] : EnumNames<CharacterAnimEnum>::values) {
            AnimationClip clip;
            clip.name = std::string(clipName);
            clip.length = 1;
            clip.wrapMode = WrapMode::Loop;
            animation->AddClip(clip);
        }
        auto* mover = object->AddComponent<PathMover>();
        mover->route = route->GetComponent<WaypointRoute>();
        mover->onStart = true;
        mover->SetEnabled(false);
        auto* person = object->AddComponent<CharacterBehaviour>();
        person->type = CharacterTypeEnum::CIVILIANMALE;
        person->_walkSpeed = 2;
        person->_runSpeed = 6;
        person->timeBeforeRun = 1;
        person->startAnimState = startsWalking ? S::walking_inPlace : S::hostage_idle;
        person->_alertAnimState = S::Alert_02;
        person->_runAnimState = S::standard_run_inPlace;
        person->_deathAnimState = S::front_death;
        return person;
    }
    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }
    static std::string Clip(CharacterBehaviour* person) {
        return person->gameObject().GetComponent<Animation>()->playingClip;
    }
};

// ---- hostage ----

TEST_F(SetPieceTest, ATargetsDeathAlarmsALivingHostageAndEndsTheHostageRulesADeadOneStays) {
    for (bool hostageDead : {false, true}) {
        SCOPED_TRACE(hostageDead ? "dead hostage" : "living hostage");
        GameObject* levelRoot = GameObject::Create("Level");
        auto* level = levelRoot->AddComponent<LevelScript>();
        level->isHostageLevel = true;
        auto* mechanism = levelRoot->AddComponent<HostageMechanism>();
        CharacterBehaviour* hostage = Person("Hostage", false);
        mechanism->hostageCharacterBehaviour = hostage;
        hostage->startCharacterBehaviour();
        if (hostageDead) hostage->QorvanCharacterDamage_onDie(&hostage->gameObject());
        EXPECT_EQ(mechanism->HostageAlive(), !hostageDead);

        mechanism->AlertHostage();
        EXPECT_EQ(hostage->isAlerted, !hostageDead);
        EXPECT_EQ(level->isHostageLevel, hostageDead);
        if (!hostageDead) {
            Run(1);  // he runs for it timeBeforeRun later
            EXPECT_EQ(Clip(hostage), "standard_run_inPlace");
        }
    }
}

TEST_F(SetPieceTest, TheGuardShootsOnlyWhileAlive) {
    GameObject* levelRoot = GameObject::Create("Level");
    auto* mechanism = levelRoot->AddComponent<HostageMechanism>();
    mechanism->AlertEnemy();  // no guard: nothing
    CharacterBehaviour* guard = Person("Guard", false);
    mechanism->enemyCharacterBehaviour = guard;
    mechanism->AlertEnemy();
    EXPECT_EQ(guard->_currentAnimstate, S::Shoot);
    guard->QorvanCharacterDamage_onDie(&guard->gameObject());
    mechanism->AlertEnemy();
    EXPECT_EQ(guard->_currentAnimstate, S::front_death);
}

// ---- briefcase ----

TEST_F(SetPieceTest, TwoWalkersStopTalkAndSwapTheCaseThenWalkOn) {
    CharacterBehaviour* giver = Person("Giver");
    CharacterBehaviour* taker = Person("Taker");
    GameObject* caseOfGiver = GameObject::Create("Case", &giver->transform());
    GameObject* caseOfTaker = GameObject::Create("Case", &taker->transform());
    caseOfTaker->SetActive(false);
    auto* giverExchange = giver->gameObject().AddComponent<BreifcaseExchange>();
    auto* takerExchange = taker->gameObject().AddComponent<BreifcaseExchange>();
    giverExchange->briefCase = caseOfGiver;
    takerExchange->briefCase = caseOfTaker;
    giverExchange->talkingTime = takerExchange->talkingTime = 4;
    giver->startCharacterBehaviour();
    taker->startCharacterBehaviour();
    Run(1);

    giverExchange->StopForBriefcaseExchanging();
    takerExchange->StopForBriefcaseExchanging();
    EXPECT_EQ(Clip(giver), "Suitcase_idle");
    EXPECT_EQ(Clip(taker), "unarmed_idle_01");
    const float stoppedAt = giver->transform().position().z;
    Run(3.75);
    EXPECT_TRUE(caseOfGiver->activeSelf());
    Run(0.25);  // talkingTime: the case changes hands
    EXPECT_FALSE(caseOfGiver->activeSelf());
    EXPECT_TRUE(caseOfTaker->activeSelf());
    Run(1.75);
    EXPECT_NEAR(giver->transform().position().z, stoppedAt, 1e-4);
    EXPECT_EQ(Log::CountContaining("Resume Walk Finished"), 0u);
    Run(0.25);  // 2 s later both walk on
    EXPECT_EQ(Log::CountContaining("Resume Walk Finished"), 2u);
    EXPECT_EQ(Clip(giver), "walking_inPlace");
    EXPECT_EQ(Clip(taker), "Suitcase_walk");
    Run(1);
    EXPECT_GT(giver->transform().position().z, stoppedAt + 1);
}

TEST_F(SetPieceTest, AnyPersonsAlarmSendsEveryWalkerOnAtOnceWithTheCaseWhereItIs) {
    CharacterBehaviour* giver = Person("Giver");
    CharacterBehaviour* taker = Person("Taker");
    CharacterBehaviour* bystander = Person("Bystander", false);
    GameObject* caseOfGiver = GameObject::Create("Case", &giver->transform());
    GameObject* caseOfTaker = GameObject::Create("Case", &taker->transform());
    caseOfTaker->SetActive(false);
    auto* giverExchange = giver->gameObject().AddComponent<BreifcaseExchange>();
    auto* takerExchange = taker->gameObject().AddComponent<BreifcaseExchange>();
    giverExchange->briefCase = caseOfGiver;
    takerExchange->briefCase = caseOfTaker;
    giver->startCharacterBehaviour();
    taker->startCharacterBehaviour();
    Run(1);
    giverExchange->StopForBriefcaseExchanging();
    takerExchange->StopForBriefcaseExchanging();
    Run(3);
    const float stoppedAt = giver->transform().position().z;

    bystander->onAlert();
    EXPECT_EQ(Log::CountContaining("Alert"), 2u);
    EXPECT_EQ(Clip(giver), "Suitcase_walk");
    EXPECT_EQ(Clip(taker), "walking_inPlace");
    Run(20);  // past the swap that was due: it never comes
    EXPECT_TRUE(caseOfGiver->activeSelf());
    EXPECT_FALSE(caseOfTaker->activeSelf());
    EXPECT_EQ(Log::CountContaining("Resume Walk Finished"), 0u);
    EXPECT_GT(giver->transform().position().z, stoppedAt + 30);
}

// ---- tyre ----

class TyreTest : public SetPieceTest {
protected:
    GameObject* car = GameObject::Create("Car");
    PathMover* carMover = nullptr;
    SimpleVehicle* vehicle = nullptr;
    BoxCollider* tyreCollider = nullptr;
    BurstTire* tyre = nullptr;
    CharacterBehaviour* driver = Person("Driver", false);
    GameObject* gang = GameObject::Create("Gang");
    int accidents = 0;
    Connection accidentConnection;

    TyreTest() {
        auto* clips = car->AddComponent<Animation>();
        clips->playAutomatically = false;
        for (const char* name : {"TyreBurst", "CriminalCarDoorOpenAnim"}) {
            AnimationClip clip;
            clip.name = name;
            clip.length = 1;
            clips->AddClip(clip);
        }
        carMover = car->AddComponent<PathMover>();
        carMover->route = route->GetComponent<WaypointRoute>();
        carMover->onStart = true;
        carMover->speed = 10;
        vehicle = car->AddComponent<SimpleVehicle>();
        vehicle->pathMoverObj = carMover;
        GameObject* wheel = GameObject::Create("WheelFL", &car->transform());
        tyreCollider = wheel->AddComponent<BoxCollider>();
        vehicle->wheelsArray.push_back(&wheel->transform());
        tyre = wheel->AddComponent<BurstTire>();
        tyre->simpleVehicleController = vehicle;
        tyre->sMToBeStop = carMover;
        tyre->animation = clips;
        tyre->nameOfAnim = "TyreBurst";
        tyre->carDoorAnim = clips;
        tyre->enemyChar = driver;
        tyre->gang = gang;
        gang->SetActive(false);
        accidentConnection = BurstTire::OnEnemyCarAccident.Add([this] { ++accidents; });
    }
    ~TyreTest() override { BurstTire::OnEnemyCarAccident.Remove(accidentConnection); }
};

TEST_F(TyreTest, TheWheelsTurnWithTheRouteSpeedUntilATyreBurstsAndThePlainCarCrashes) {
    Run(1);
    const Quaternion turned = vehicle->wheelsArray[0]->localRotation();
    EXPECT_GT(std::abs(glm::angle(turned)), 0.1f);
    tyre->HitTire();
    EXPECT_EQ(accidents, 1);
    EXPECT_FALSE(carMover->isMoving());
    EXPECT_FALSE(vehicle->isActive);
    EXPECT_FALSE(tyreCollider->enabled());
    EXPECT_EQ(car->GetComponent<Animation>()->playingClip, "TyreBurst");
    Run(1);
    EXPECT_EQ(vehicle->wheelsArray[0]->localRotation(), turned);
    Run(5);
    EXPECT_FALSE(gang->activeSelf());
    EXPECT_FALSE(driver->isAlerted);
}

TEST_F(TyreTest, AGangCarsDriverVanishesAndTheGangComesOutTwoSecondsLater) {
    tyre->isGang = true;
    Run(1);
    tyre->HitTire();
    EXPECT_EQ(accidents, 0);
    Run(1.75);
    EXPECT_TRUE(driver->gameObject().activeSelf());
    EXPECT_FALSE(gang->activeSelf());
    Run(0.25);
    EXPECT_FALSE(driver->gameObject().activeSelf());
    EXPECT_TRUE(gang->activeSelf());
}

TEST_F(TyreTest, AnEscapingDriverGetsOutAndFleesFiveSecondsLater) {
    tyre->isCharacterEscaped = true;
    Run(1);
    tyre->HitTire();
    Run(4.75);
    EXPECT_FALSE(driver->isAlerted);
    Run(0.25);
    EXPECT_EQ(accidents, 0);
    EXPECT_TRUE(driver->isAlerted);
    EXPECT_EQ(car->GetComponent<Animation>()->playingClip, "CriminalCarDoorOpenAnim");
}

TEST_F(TyreTest, StopCarShowsAndStartsItsPassenger) {
    driver->gameObject().SetActive(false);
    driver->startAnimState = S::walking_inPlace;
    vehicle->StopCar(nullptr);
    EXPECT_FALSE(vehicle->isActive);
    vehicle->StopCar(&driver->gameObject());
    EXPECT_TRUE(driver->gameObject().activeSelf());
    EXPECT_TRUE(driver->isWalking);
}

} // namespace

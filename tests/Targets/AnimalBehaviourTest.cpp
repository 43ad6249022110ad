// Animal behaviour: the start, the idle wait and the walk, the alarm in each state, the run, the
// death during the run wait and the bullet-time freeze; hit points, the health bar and headshots.
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationState.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Support/AnimalClips.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/QorvanAnimalDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double step = 0.25;  // exact in binary, so waits of whole seconds end on a frame

/// Receives a death event's object, as the scene wires it.
class DeathRecorder final : public Component {
public:
    // Kept in call order with duplicates, so the size tells how often the event was raised.
    std::vector<GameObject*> dead;
    void Record(GameObject* animal) { dead.push_back(animal); }
    // Scene events find the method by this text, so it must match the operation name in the OnDie
    // call that a test adds.
    void Bind(Binder& binder) override { binder.Operation("Record", this, &DeathRecorder::Record); }
};
SNIPER_COMPONENT(DeathRecorder);

/// A deer on a straight 100-unit route, with a clip of every state it plays, hit points wired to
/// its death reaction, a body and a head collider, and a health bar.
class AnimalTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the engine stands first: the initialisers below
    // already create objects.
    Engine engine;
    GameObject* routeObject = GameObject::Create("Route");
    GameObject* deer = GameObject::Create("Deer");
    Animation* animation = nullptr;
    PathMover* mover = nullptr;
    AnimalBehaviour* behaviour = nullptr;
    QorvanAnimalDamage* damage = nullptr;
    Collider* body = nullptr;
    Collider* head = nullptr;
    GameObject* bar = nullptr;
    GameObject* fill = nullptr;

    // Filled by the listeners on the static alert and escape events, so a test can check both how
    // often each was raised and for which animal.
    std::vector<GameObject*> alerted, escaped;
    Connection alertConnection, escapeConnection;

    AnimalTest() {
        routeObject->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 0, 100}};
        animation = AddAnimalClips(*deer);
        mover = deer->AddComponent<PathMover>();
        mover->route = routeObject->GetComponent<WaypointRoute>();
        mover->SetEnabled(false);

        behaviour = deer->AddComponent<AnimalBehaviour>();
        behaviour->_walkSpeed = 2;
        behaviour->_runSpeed = 8;
        behaviour->timeBeforeWalk = 3;
        behaviour->timeBeforeRun = 2;
        behaviour->startAnimState = AnimalAnimEnum::Idle;
        behaviour->_alertAnimState = AnimalAnimEnum::Alert;
        behaviour->_deathAnimState = AnimalAnimEnum::Death;
        behaviour->_runAnimState = AnimalAnimEnum::Run;

        GameObject* bodyObject = GameObject::Create("Body", &deer->transform());
        body = bodyObject->AddComponent<BoxCollider>();
        GameObject* headObject = GameObject::Create("Head", &bodyObject->transform());
        headObject->SetTag("Head");
        head = headObject->AddComponent<SphereCollider>();

        bar = GameObject::Create("HealthBar", &deer->transform());
        fill = GameObject::Create("Fill", &bar->transform());
        behaviour->healthBarFiller = fill;

        damage = deer->AddComponent<QorvanAnimalDamage>();
        damage->OnDie.calls.push_back({deer->Id(), "AnimalBehaviour", "QorvanAnimalDamage_onDie", {}, true});

        alertConnection = AnimalBehaviour::OnAnimalAlert.Add([this](GameObject* animal) { alerted.push_back(animal); });
        escapeConnection = AnimalBehaviour::OnAnimalEscaped.Add([this](GameObject* animal) { escaped.push_back(animal); });
        Log::Clear();
    }
    ~AnimalTest() override {
        AnimalBehaviour::OnAnimalAlert.Remove(alertConnection);
        AnimalBehaviour::OnAnimalEscaped.Remove(escapeConnection);
    }

    // Rounds to whole frames, so 1.75 seconds is 7 frames. Durations should be multiples of the
    // step, or the time simulated differs from the time asked for.
    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }
    // The route starts at the origin and runs along z, so this is also the distance covered.
    float Z() const { return deer->transform().position().z; }
    const std::string& Clip() const { return animation->playingClip; }
    // Damages the deer directly, without a ray or a collider. A test that needs a headshot has to
    // call isHeadshot itself.
    void Shoot(float amount) { damage->ApplyDamage(amount, {0, 0, 1}, {0, 0, -50}, nullptr, true, false, nullptr, 0); }
};

// ---- starting and walking ----

TEST_F(AnimalTest, StartStateDecidesWhetherAndWhenTheAnimalWalks) {
    // The two flags describe the animal just after the start and once the three-second wait is
    // over. Attack and Alert are false in both: from those states it never sets off by itself.
    struct Case {
        AnimalAnimEnum start;
        bool walksAtOnce;
        bool walksAfterWait;
    };
    for (const Case& c : {Case{AnimalAnimEnum::Walk, true, true}, Case{AnimalAnimEnum::Idle, false, true},
                          Case{AnimalAnimEnum::Attack, false, false}, Case{AnimalAnimEnum::Alert, false, false}}) {
        SCOPED_TRACE(AnimalAnimName(c.start));
        // Each case gets a fresh clone, since a started behaviour keeps its state. The start state
        // has to be set before startAnimalBehaviour reads it.
        GameObject* animal = Platform::Instantiate(*deer);
        auto* each = animal->GetComponent<AnimalBehaviour>();
        auto* eachMover = animal->GetComponent<PathMover>();
        each->startAnimState = c.start;
        each->startAnimalBehaviour();
        EXPECT_TRUE(eachMover->enabled());
        EXPECT_EQ(animal->GetComponent<Animation>()->playingClip, AnimalAnimName(c.start));
        EXPECT_EQ(eachMover->isMoving(), c.walksAtOnce);
        // Eleven frames, one short of the wait; the twelfth, run below, must be the one that
        // starts the walk.
        Run(2.75);
        EXPECT_EQ(each->isWalking, c.walksAtOnce);
        Run(0.25);  // exactly timeBeforeWalk after the start
        EXPECT_EQ(each->isWalking, c.walksAfterWait);
        EXPECT_EQ(eachMover->isMoving(), c.walksAfterWait);
        if (c.walksAfterWait) {
            EXPECT_EQ(eachMover->speed, 2);
            EXPECT_EQ(animal->GetComponent<Animation>()->playingClip, "Walk");
        }
        Platform::Destroy(animal);
        engine.RunFrame(step);
    }
}

TEST_F(AnimalTest, AnIdleAnimalWalksItsRouteAtWalkSpeed) {
    behaviour->startAnimalBehaviour();
    // Uses up the idle wait, so only the next two seconds count as walking. The tolerance of 0.51
    // is one frame of walking, 2 x 0.25 = 0.5 units, plus a margin for rounding.
    Run(3);
    Run(2);
    EXPECT_NEAR(Z(), 4, 0.51);  // two seconds at 2 units/s, give or take the starting frame
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Walk);
    EXPECT_TRUE(alerted.empty());
}

TEST_F(AnimalTest, WithoutAMoverTheAnimalOnlyPlaysItsClips) {
    // The behaviour must cope with the mover being gone: clips still change, but neither walking
    // nor running may be reported.
    Platform::Destroy(mover);
    engine.RunFrame(step);
    behaviour->startAnimalBehaviour();
    EXPECT_EQ(Clip(), "Idle");
    Run(3);
    EXPECT_FALSE(behaviour->isWalking);  // the walk step needs a route
    behaviour->onAlert();
    EXPECT_EQ(Clip(), "Alert");
    // The full timeBeforeRun, so a run would be due by now if there were a mover.
    Run(2);
    EXPECT_FALSE(behaviour->isRunning);
    EXPECT_EQ(Clip(), "Alert");
}

// ---- the alarm ----

TEST_F(AnimalTest, AlarmDuringTheIdleWaitCancelsTheWalkAndRunsFromTheRouteStart) {
    behaviour->startAnimalBehaviour();
    // The alarm comes at 1 s, so the run is due at 1 + 2 = 3 s, the very moment the walk was due.
    // A walk left pending would compete with the run for the clip and the speed.
    Run(1);
    behaviour->onAlert();
    EXPECT_TRUE(behaviour->isAlerted);
    EXPECT_EQ(Clip(), "Alert");
    ASSERT_EQ(alerted.size(), 1u);
    EXPECT_EQ(alerted[0], deer);
    Run(1.75);
    EXPECT_FALSE(mover->isMoving());
    Run(0.25);  // timeBeforeRun after the alarm
    EXPECT_TRUE(behaviour->isRunning);
    EXPECT_FALSE(behaviour->isWalking);
    EXPECT_TRUE(mover->isMoving());
    EXPECT_EQ(mover->speed, 8);
    EXPECT_EQ(Clip(), "Run");
    Run(2);  // past the moment the cancelled walk was due: still running
    EXPECT_EQ(Clip(), "Run");
    // Two seconds at 8 units/s make 16 units; the bound of 12 allows for two frames of 2 units
    // each.
    EXPECT_GT(Z(), 12);
}

TEST_F(AnimalTest, AlarmWhileWalkingPausesTheRouteThenResumesItAtRunSpeed) {
    behaviour->startAnimalBehaviour();
    Run(5);
    const float stoppedAt = Z();
    // The deer has walked about 4 units by now. The distance must be well above zero, or resuming
    // could not be told from starting the route again.
    ASSERT_GT(stoppedAt, 2);
    behaviour->onAlert();
    EXPECT_EQ(Clip(), "Alert");
    EXPECT_TRUE(mover->isPaused());
    Run(1.75);
    EXPECT_FLOAT_EQ(Z(), stoppedAt);
    Run(0.25);
    EXPECT_FALSE(mover->isPaused());
    EXPECT_EQ(mover->speed, 8);
    EXPECT_EQ(Clip(), "Run");
    // One second of running adds about 8 units, with one frame of 2 units as tolerance. From a
    // stop near 4 the deer ends near 12, while a restart from the beginning would end near 8 and
    // fail.
    Run(1);
    // Resumed from where it stopped, not from the route's start.
    EXPECT_NEAR(Z(), stoppedAt + 8, 2.01);
    EXPECT_GT(Z(), stoppedAt + 5);
}

TEST_F(AnimalTest, AlarmWhileRunningPlaysNoAlertAndRestoresRunSpeedAfterTheWait) {
    mover->onStart = true;
    behaviour->startAnimState = AnimalAnimEnum::Run;
    behaviour->startAnimalBehaviour();
    Run(1);
    ASSERT_TRUE(mover->isMoving());
    // A speed of 3 is neither the walk nor the run speed, so the checks below can tell that the
    // alarm leaves it alone during the wait and sets 8 only at the end.
    behaviour->ChangeSpeed(3);
    behaviour->onAlert();
    EXPECT_EQ(Clip(), "Run");
    EXPECT_FALSE(mover->isPaused());
    Run(1.75);
    EXPECT_EQ(mover->speed, 3);
    Run(0.25);
    EXPECT_EQ(mover->speed, 8);
    EXPECT_EQ(Clip(), "Run");
}

TEST_F(AnimalTest, ASecondAlarmChangesNothing) {
    behaviour->startAnimalBehaviour();
    Run(1);
    behaviour->onAlert();
    Run(1);
    behaviour->onAlert();  // a later shot alarms the level again
    // Three seconds have now passed. The first alarm's run was due at 1 + 2 = 3 s; a wait
    // restarted by the second alarm would last until 4 s.
    Run(1);
    EXPECT_EQ(alerted.size(), 1u);
    EXPECT_TRUE(behaviour->isRunning);  // the first alarm's wait was not restarted
}

TEST_F(AnimalTest, KillDuringTheRunWaitLeavesTheCarcassWhereItFell) {
    behaviour->startAnimalBehaviour();
    Run(5);
    behaviour->onAlert();
    // Half of the two-second wait, so the run is still pending when the shot lands.
    Run(1);
    const float fellAt = Z();
    // Takes all of the hit points, which start at 100 when a test does not set them.
    Shoot(100);
    EXPECT_TRUE(behaviour->isDead);
    EXPECT_EQ(Clip(), "Death");
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(Log::CountContaining("no GamePlayManager"), 1u);  // the kill judgement is asked for
    // Reaches the moment the run was due. A wait that outlived the death would move the carcass
    // and replace its clip.
    Run(1);
    EXPECT_FALSE(behaviour->isRunning);
    EXPECT_EQ(Clip(), "Death");
    EXPECT_FLOAT_EQ(Z(), fellAt);
    behaviour->onAlert();  // the dead take no alarm
    EXPECT_EQ(alerted.size(), 1u);
}

TEST_F(AnimalTest, AKillInBulletTimeFallsAtThePaceOfTheSlowMotionAndAnOrdinaryKillAtItsOwn) {
    struct Case {
        const char* name;
        bool bulletTime;
        float timeScale;
        float speed;  // of the death clip (1 s long)
    };
    const Case cases[] = {
        {"an ordinary kill", false, 1, 1},
        {"slowed by a pause of the world but not bullet time", false, 0.08f, 1},
        {"bullet time at 0.08", true, 0.08f, 1 / (AnimalBehaviour::bulletTimeFallSeconds * 0.08f)},
    };
    for (const Case& c : cases) {
        animation->SetSpeed("Death", 1);
        behaviour->isDead = false;
        damage->hitPoints = 100;
        SessionManager::isSlowMotion = c.bulletTime;
        Platform::Time::SetTimeScale(c.timeScale);
        Shoot(100);
        EXPECT_EQ(Clip(), "Death") << c.name;
        EXPECT_NEAR(animation->GetState("Death")->speed, c.speed, 1e-3f) << c.name;
    }
    SessionManager::isSlowMotion = false;
    Platform::Time::SetTimeScale(1);
}

// ---- escape ----

TEST_F(AnimalTest, ReachingTheEscapePointRaisesTheEscapeWithTheAnimalsOwnObject) {
    mover->endEvent.calls.push_back({deer->Id(), "AnimalBehaviour", "animalEscaped", {}, true});
    mover->endObject = routeObject;  // whatever the route passes, the animal reports itself
    behaviour->startAnimState = AnimalAnimEnum::Walk;
    // At 50 units/s the 100-unit route takes two seconds: 1.5 s covers at most 75 units, and 2.5 s
    // is past the end. Starting in Walk leaves no idle wait to add.
    behaviour->_walkSpeed = 50;
    behaviour->startAnimalBehaviour();
    Run(1.5);
    EXPECT_TRUE(escaped.empty());
    Run(1);
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0], deer);
}

// ---- death and hit points ----

TEST_F(AnimalTest, HitPointsAndTheHealthBar) {
    // The expected bar scale is the share of the starting hit points that is left: 250 less two
    // shots of 50 leaves 150, and 150 / 250 = 0.6. Damage beyond the rest stops at zero, as with
    // 150 against 100, and half a point left still means alive.
    struct Case {
        float hitPoints;
        std::vector<float> shots;
        bool dies;
        float left;
        float barScale;
    };
    for (const Case& c : {Case{100, {40}, false, 60, 0.6f}, Case{100, {40, 60}, true, 0, 0},
                          Case{100, {100}, true, 0, 0}, Case{100, {99.5f}, false, 0.5f, 0.005f},
                          Case{250, {50, 50}, false, 150, 0.6f}, Case{100, {150}, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hit points, " << c.shots.size() << " shot(s)");
        GameObject* animal = Platform::Instantiate(*deer);
        auto* each = animal->GetComponent<QorvanAnimalDamage>();
        // Must come before the frame below. With 100 taken as the whole, the 250-point case would
        // end at a scale of 1.5 instead of 0.6.
        each->hitPoints = c.hitPoints;
        engine.RunFrame(step);  // started: the whole of the bar is taken now
        for (float shot : c.shots) each->ApplyDamage(shot, {}, {}, nullptr, true, false, nullptr, 0);
        EXPECT_EQ(animal->GetComponent<AnimalBehaviour>()->isDead, c.dies);
        EXPECT_FLOAT_EQ(each->hitPoints, c.left);
        GameObject* eachFill = animal->GetComponent<AnimalBehaviour>()->healthBarFiller.Get();
        EXPECT_NEAR(eachFill->transform().localScale().x, c.barScale, 1e-6);
        // The bar shrinks along x only.
        EXPECT_EQ(eachFill->transform().localScale().y, 1);
        EXPECT_EQ(eachFill->activeSelf(), !c.dies);
        // The parent is the bar itself, so death has to hide the frame as well as the fill.
        EXPECT_EQ(eachFill->ParentObject()->activeSelf(), !c.dies);
        Platform::Destroy(animal);
        engine.RunFrame(step);
    }
}

TEST_F(AnimalTest, DeathTurnsOffTheCollidersRaisesOnDieOnceWithTheAnimalAndRemovesItLater) {
    GameObject* sounds = GameObject::Create("Sounds");
    // The sounds stay inactive until the sources, clips and manager fields are all set, so nothing
    // wakes half built.
    sounds->SetActive(false);
    auto* manager = sounds->AddComponent<SoundManager>();
    auto* deerCry = GameObject::Create("Deer", &sounds->transform())->AddComponent<AudioSource>();
    deerCry->SetClip(AudioClip::Generate("DeerCry", 8000, 1, [](double) { return 0.1f; }));
    auto* wolfCry = GameObject::Create("Wolf", &sounds->transform())->AddComponent<AudioSource>();
    wolfCry->SetClip(AudioClip::Generate("WolfCry", 8000, 1, [](double) { return 0.1f; }));
    deerCry->playOnAwake = wolfCry->playOnAwake = false;
    manager->deer = deerCry;
    manager->wolf = wolfCry;
    sounds->SetActive(true);
    behaviour->HitSoundNo = SoundManager::FX::Deer;

    auto* recorder = GameObject::Create("Recorder")->AddComponent<DeathRecorder>();
    // Added beside the fixture's own call, so one death must reach both. The call lists no
    // arguments, so the animal that Record receives comes from the event.
    damage->OnDie.calls.push_back({recorder->gameObject().Id(), "DeathRecorder", "Record", {}, true});
    engine.RunFrame(step);
    Shoot(100);
    Shoot(100);  // a carcass takes no more damage
    ASSERT_EQ(recorder->dead.size(), 1u);
    EXPECT_EQ(recorder->dead[0], deer);
    EXPECT_TRUE(behaviour->isDead);
    EXPECT_TRUE(deerCry->isPlaying());  // its own death sound, and no other
    EXPECT_FALSE(wolfCry->isPlaying());
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(head->enabled());
    EXPECT_EQ(damage->hitPoints, 0);
    // The Ref turns false once the object is removed; the plain deer pointer could not be tested
    // after that.
    const Ref<GameObject> carcass = deer;
    // Brackets the removal: the carcass is still there 4.75 seconds after the shot and gone by
    // 5.25.
    Run(4.75);
    EXPECT_TRUE(carcass);
    Run(0.5);
    EXPECT_FALSE(carcass);
}

TEST_F(AnimalTest, HeadshotFlagSurvivesALaterBodyShot) {
    engine.RunFrame(step);
    EXPECT_FALSE(damage->isHeadshot(body));
    EXPECT_FALSE(damage->hitHeadShot);
    EXPECT_FALSE(damage->isHeadshot(nullptr));
    // Shoot passes no collider, so this call is the only way the head hit can become known. The
    // two shots of 30 leave the deer alive, and the later body hit must not reset the flag.
    EXPECT_TRUE(damage->isHeadshot(head));
    Shoot(30);  // the head shot does not kill
    EXPECT_TRUE(damage->hitHeadShot);
    EXPECT_FALSE(damage->isHeadshot(body));
    Shoot(30);
    EXPECT_TRUE(damage->hitHeadShot);
}

// ---- bullet time ----

TEST_F(AnimalTest, BulletTimeDuringTheIdleWaitMeansTheAnimalNeverWalks) {
    behaviour->startAnimalBehaviour();
    Run(1);
    behaviour->SlowDown();
    EXPECT_FLOAT_EQ(animation->GetState("Idle")->speed, 0.01f);
    // The walk was due two seconds after the freeze, so ten seconds show that it was cancelled and
    // not merely delayed.
    Run(10);
    EXPECT_FALSE(behaviour->isWalking);
    EXPECT_FALSE(mover->isMoving());
}

TEST_F(AnimalTest, BulletTimeHoldsAWalkingAnimalAndCancelsItsPendingRun) {
    behaviour->startAnimalBehaviour();
    Run(4);
    behaviour->onAlert();
    // The alarm has already paused the route after about a second of walking; the freeze must keep
    // it paused and also drop the run due two seconds later.
    const float heldAt = Z();
    behaviour->SlowDown();
    EXPECT_FLOAT_EQ(animation->GetState("Alert")->speed, 0.01f);
    EXPECT_TRUE(mover->isPaused());
    Run(5);
    EXPECT_FALSE(behaviour->isRunning);
    EXPECT_FLOAT_EQ(Z(), heldAt);
}

TEST_F(AnimalTest, BulletTimeBeforeAnyClipOnlyPausesAndCancels) {
    behaviour->startAnimState = AnimalAnimEnum::NONE;
    behaviour->startAnimalBehaviour();
    behaviour->SlowDown();
    // With no clip playing there is nothing to slow, so every state must keep its normal speed.
    for (const auto& state : animation->states()) EXPECT_EQ(state->speed, 1);
}

// ---- the level's calls ----

TEST_F(AnimalTest, TheLevelStartsAlarmsAndFreezesItsAnimalsThroughTheirBehaviours) {
    GameObject* levelObject = GameObject::Create("Level");
    auto* level = levelObject->AddComponent<LevelScript>();
    GameObject* plain = GameObject::Create("Plain");  // an animal with only the common base
    plain->AddComponent<CommonAnimalBehaviour>();
    level->_animals = {plain, deer};
    level->startGame();
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_TRUE(mover->enabled());
    Run(1);
    level->alertAllcharacters();
    // The base class logs this line. A count of one means the plain animal got the base reaction
    // while the deer's call went to its own onAlert.
    EXPECT_EQ(Log::CountContaining("CommonAnimalBehaviour::onAlert()"), 1u);
    EXPECT_TRUE(behaviour->isAlerted);
    // Comes right after the alarm, so the deer's run is still two seconds away and can be
    // cancelled.
    level->SlowDownEnvironment();
    Run(5);
    EXPECT_FALSE(behaviour->isRunning);  // the frozen animal's run never comes
}

// ---- scene calls ----

TEST_F(AnimalTest, RouteEventsAndScriptsReachTheOperationsByName) {
    behaviour->startAnimalBehaviour();
    // A false result means the call went through; the check that follows looks for its effect.
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "ReachedEndPoint", std::vector<Value>{std::string("Attack")}, {}));
    EXPECT_EQ(Clip(), "Attack");
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Idle);  // a clip by name is no state change
    // Unlike ReachedEndPoint, this turns the text into a state, so the current state and the
    // running flag change along with the clip.
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "playAnimation", std::vector<Value>{std::string("Run")}, {}));
    EXPECT_EQ(behaviour->_currentAnimstate, AnimalAnimEnum::Run);
    EXPECT_TRUE(behaviour->isRunning);
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "StartMove", {}, {}));
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "PauseSpline", {}, {}));
    EXPECT_TRUE(mover->isPaused());
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "ResumeSpline", {}, {}));
    EXPECT_FALSE(mover->isPaused());
    ASSERT_FALSE(SceneEvent::CallOperation(*behaviour, "ChangeSpeed", std::vector<Value>{2.5}, {}));
    EXPECT_EQ(mover->speed, 2.5f);
    // Only the amount is given, where the direct calls pass eight arguments, so scenes can deal
    // damage with a single number. The integer 40 must also be accepted as a float.
    ASSERT_FALSE(SceneEvent::CallOperation(*damage, "ApplyDamage", std::vector<Value>{40}, {}));
    EXPECT_FLOAT_EQ(damage->hitPoints, 60);
}

} // namespace

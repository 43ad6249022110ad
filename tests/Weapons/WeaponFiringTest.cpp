// The firing gate: single fire once per press (an early press is used up), automatic fire on its
// schedule, the fire clock falling back to game time when the audio clock stalls, slow-motion
// firing, and what a shot costs and raises.
#include "WeaponTestRig.h"

#include "Platform/Audio/AudioClip.h"
#include "Platform/FirstPerson/DamageableProp.h"
#include "Platform/Physics/Rigidbody.h"

namespace {

using namespace Platform;
using namespace WeaponTest;

// Every test builds its own weapon through the callback given to Build, because the settings
// differ and one test must stall the audio clock before the weapon exists. After that a test
// drives the input and reads two things: the events gathered in log and the weapon's own fields.
class WeaponFiringTest : public WeaponRig {
protected:
    void SetUp() override {
        engine.System<Audio>().AddClip(AudioClip::Generate("Fire", 48000, 0.3, [](double) { return 0.1f; }));
    }
    // The counts run on for the whole test, even when a loop builds several rigs, so those loops
    // compare with a count taken just before the press and not with zero.
    EventLog log;
};

TEST_F(WeaponFiringTest, SingleFireHeldFiresOnceAndNeedsANewPress) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.fireRate = 0.5f;
    });
    Settle();
    HoldFire();
    // Two seconds is four times the fire rate, so the rate alone would have let more shots
    // through. A count of one shows that the held button is what blocks them.
    Seconds(2);
    EXPECT_EQ(log.fired, 1);
    EXPECT_EQ(weapon->bulletsLeft, 29);
    ReleaseFire();
    // One frame must pass with the button up, so that the next tap counts as a new press and not
    // as more of the same hold.
    Frames(1);
    Tap();
    EXPECT_EQ(log.fired, 2);
}

TEST_F(WeaponFiringTest, APressTooEarlyIsUsedUpWithoutAShot) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.fireRate = 0.5f;
    });
    Settle();
    Tap();
    ASSERT_EQ(log.fired, 1);
    // 0.8 × fireRate must pass on the fire clock; this press comes after 0.2 s and is held on past it.
    Seconds(0.2);
    // The gate opens at 0.8 × 0.5 = 0.4 s, about 0.2 s into this hold. The count still stays at
    // one, so an early press is not remembered until the weapon is ready.
    HoldFire();
    Seconds(1);
    EXPECT_EQ(log.fired, 1);
    ReleaseFire();
    Frames(1);
    Tap();
    EXPECT_EQ(log.fired, 2);
}

TEST_F(WeaponFiringTest, AutomaticFireKeepsItsRateWhileHeld) {
    Build([](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    HoldFire();
    Seconds(1);
    ReleaseFire();
    // One second at 0.1 s a shot is nominally ten shots. One either way is allowed, because shots
    // fall on whole frames and the first leaves at the start of the hold.
    EXPECT_GE(log.fired, 9);
    EXPECT_LE(log.fired, 11);
    EXPECT_EQ(weapon->bulletsLeft, 30 - log.fired);
    ASSERT_EQ(log.bullets.size(), static_cast<std::size_t>(log.fired));
    // The last report must carry the count left after the final shot, so the bullet is taken off
    // before the event is raised.
    EXPECT_EQ(log.bullets.back(), std::make_pair(30, weapon->bulletsLeft));
}

TEST_F(WeaponFiringTest, TheFireClockIsTheAudioClockWhileItRuns) {
    Build([](WeaponBehavior& w) { w.semiAuto = true; });
    Settle();
    Tap();
    ASSERT_EQ(log.fired, 1);
    EXPECT_FALSE(weapon->audioDisabled);
    // The weapon reads the clock during a frame and the audio clock may have moved on since, hence
    // three frames of tolerance. The shot's stamp needs none: it must be the very reading the
    // weapon holds in time.
    EXPECT_NEAR(weapon->time, Audio::Current().dspTime(), 3 * frameStep);
    EXPECT_DOUBLE_EQ(weapon->lastFireTime, weapon->time);
}

TEST_F(WeaponFiringTest, AStalledAudioClockFallsBackToGameTimeAndRestartsTheSchedule) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.fireRate = 0.5f;
    });
    Settle();
    // Slow the game so that game time falls well behind the audio clock, which follows real time.
    Time::SetTimeScale(0.5f);
    // Eight real seconds at half speed are about four of game time, which leaves the audio clock
    // roughly four seconds ahead.
    Seconds(8);
    Time::SetTimeScale(1);
    Tap();
    ASSERT_EQ(log.fired, 1);
    ASSERT_GT(weapon->lastFireTime, Time::time() + 1);  // scheduled on the audio clock
    // The clock stops; the stall detector samples it while fire is released.
    StallAudio(true);
    // This wait must stay shorter than the lead of about four seconds. After 2.5 s game time is
    // still some 1.5 s short of the old lastFireTime, so the next shot can only leave if the
    // schedule was restarted.
    Seconds(2.5);
    Tap();
    EXPECT_EQ(log.fired, 2) << "a schedule left on the audio clock would hold the shot back";
    EXPECT_TRUE(weapon->audioDisabled);
    EXPECT_NEAR(weapon->lastFireTime, Time::time(), 0.05);
    // Further shots keep to the rate on game time.
    Seconds(0.2);
    // 0.2 s is under the 0.4 s gate, so this press is refused. The next comes about 0.7 s after
    // the last shot and is let through.
    Tap();
    EXPECT_EQ(log.fired, 2);
    Seconds(0.5);
    Tap();
    EXPECT_EQ(log.fired, 3);
}

TEST_F(WeaponFiringTest, AudioOffFromTheStartFiresOnGameTime) {
    // The clock is stopped before Build, so this weapon has no shot scheduled on the audio clock
    // to recover from.
    StallAudio(true);
    Build([](WeaponBehavior& w) { w.fireRate = 0.25f; });
    Settle();
    HoldFire();
    Seconds(1);
    ReleaseFire();
    EXPECT_TRUE(weapon->audioDisabled);
    // Shots are due at 0, 0.25, 0.5 and 0.75 s, with a fifth only if a frame reaches the full
    // second.
    EXPECT_GE(log.fired, 4);
    EXPECT_LE(log.fired, 5);
}

TEST_F(WeaponFiringTest, SlowMotionPlaysTheShotAtOnceAndHoldsToTheRateOfGameTime) {
    Build([](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    Time::SetTimeScale(0.2f);
    HoldFire();
    Seconds(1);  // 0.2 s of game time
    ReleaseFire();
    // In 0.2 s of game time shots are due at 0 and 0.1 s, and perhaps at 0.2 s. At the rate of
    // real time there would be about ten.
    EXPECT_GE(log.fired, 2);
    EXPECT_LE(log.fired, 3);
    // Every slowed shot goes out on the fire source at once; the second auto-fire source stays quiet.
    EXPECT_EQ(sources[0]->clipName(), "Fire");
    EXPECT_FALSE(sources[2]->isPlaying());
    EXPECT_FLOAT_EQ(sources[0]->pitch, weapon->firePitch * 0.2f);
}

TEST_F(WeaponFiringTest, AtNormalSpeedShotsAlternateBetweenTheTwoAutoFireSources) {
    Build([](WeaponBehavior& w) { w.semiAuto = true; w.fireRate = 0.2f; });
    Settle();
    Tap();
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[2]->isPlaying());
    // The second press needs 0.8 × 0.2 = 0.16 s since the first, so 0.4 s clears the gate.
    Seconds(0.4);
    Tap();
    EXPECT_TRUE(sources[2]->isPlaying());
    EXPECT_FLOAT_EQ(sources[2]->volume, weapon->fireVol);
}

TEST_F(WeaponFiringTest, NoShotWithoutAmmunitionOrWhileGated) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a case reaches the rig
        // and the weapon through its parameters. It runs after Settle and closes the gate on a
        // weapon that is otherwise ready.
        void (*arrange)(WeaponRig&, WeaponBehavior&);
    };
    const Case cases[] = {
        {"empty magazine", [](WeaponRig&, WeaponBehavior& w) { w.bulletsLeft = 0; w.ammo = 0; }},
        {"non-reloadable without ammo", [](WeaponRig&, WeaponBehavior& w) { w.doReload = false; w.ammo = 0; }},
        {"unarmed", [](WeaponRig&, WeaponBehavior& w) { w.unarmed = true; }},
        {"magazine reload under way", [](WeaponRig& r, WeaponBehavior&) {
             r.sights->reloading = true;
         }},
        {"still being drawn", [](WeaponRig&, WeaponBehavior& w) {
             // The draw is restarted at the present moment with a length of 5 s, far longer than
             // the tap that follows.
             w.startTime = static_cast<float>(Time::time());
             w.readyTimeAmt = 5;
         }},
        {"player dead", [](WeaponRig& r, WeaponBehavior&) {
             r.controller->hitPoints = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build([](WeaponBehavior& w) { w.semiAuto = true; });
        Settle();
        c.arrange(*this, *weapon);
        const int before = log.fired;
        Tap();
        EXPECT_EQ(log.fired, before);
        rig->SetActive(false);  // the next case builds its own rig
        GameObject::Create("Spacer");
        // Tests pick sources by position, so pointers from the retired rig must not stay in the
        // list.
        sources.clear();
    }
}

TEST_F(WeaponFiringTest, ANonReloadableWeaponSpendsItsReserveWithoutReports) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.doReload = false;
        w.ammo = 3;
    });
    Settle();
    Tap();
    EXPECT_EQ(log.fired, 1);
    EXPECT_EQ(weapon->ammo, 2);
    // The shot is counted and the reserve drops from 3 to 2, yet no bullet report is raised,
    // unlike with a magazine weapon.
    EXPECT_TRUE(log.bullets.empty());
}

TEST_F(WeaponFiringTest, ComingOutOfASprintHoldsFireForTheRecoveryPause) {
    for (const bool pistol : {false, true}) {
        SCOPED_TRACE(pistol ? "pistol pose" : "rifle pose");
        Build([pistol](WeaponBehavior& w) {
            // A rate far shorter than either pause, so that a delay seen below comes from the
            // sprint and not from the fire schedule.
            w.fireRate = 0.05f;
            w.PistolSprintAnim = pistol;
        });
        Settle();
        const float pause = pistol ? 0.2f : 0.4f;
        engine.input.SetButton("Sprint", true);
        engine.input.SetButton("Forward", true);
        Seconds(0.5);
        ASSERT_TRUE(walker->sprinting);
        EXPECT_FALSE(weapon->canShoot);
        engine.input.SetButton("Sprint", false);
        engine.input.SetButton("Forward", false);
        const int before = log.fired;
        HoldFire();
        // The two checks bracket the pause: a rifle is silent at 0.35 s and has fired by 0.45 s, a
        // pistol at 0.15 s and 0.25 s.
        Seconds(pause - 0.05);
        EXPECT_EQ(log.fired, before);
        Seconds(0.1);
        EXPECT_GT(log.fired, before);
        ReleaseFire();
        rig->SetActive(false);
        sources.clear();
    }
}

TEST_F(WeaponFiringTest, APressStartsABurstThatRunsItsShots) {
    Build([](WeaponBehavior& w) {
        w.burstFire = true;
        w.burstShots = 3;
        w.fireRate = 0.1f;
    });
    Settle();
    Tap();
    // Three shots 0.1 s apart need about 0.2 s, so the burst is long over. burstState must be
    // false again before the next tap can start a new one.
    Seconds(1);
    EXPECT_EQ(log.fired, 3);
    EXPECT_FALSE(weapon->burstState);
    Tap();
    Seconds(1);
    EXPECT_EQ(log.fired, 6);
}

TEST_F(WeaponFiringTest, AProjectileWeaponLaunchesAPooledBodyInsteadOfARay) {
    GameObject* poolObject = GameObject::Create("Object Pool");
    poolObject->SetActive(false);
    GameObject* arrow = GameObject::Create("Arrow", &poolObject->transform());
    arrow->AddComponent<BoxCollider>()->SetSize({0.05f, 0.05f, 0.5f});
    arrow->AddComponent<Rigidbody>()->SetUseGravity(false);
    ObjectPool* pool = poolObject->AddComponent<ObjectPool>();
    // Slot 0 is only a filler that puts the arrow at index 1, the index the weapon is given. The
    // pool object stays inactive until this list is complete.
    pool->pools = {{nullptr, 0}, {arrow, 1}};
    poolObject->SetActive(true);
    arrow->SetActive(false);
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.projectilePoolIndex = 1;
        w.projectileForce = 30;
    });
    // The wall gives the check on misses its meaning: a ray striking plain scenery would raise
    // one, while a ray into the empty sky would not.
    Target("Wall", 0, 20);
    Settle();
    Tap();
    EXPECT_EQ(log.fired, 1);
    EXPECT_EQ(log.missed, 0) << "no ray: the projectile does its own hitting";
    // The pool holds a single copy, so none available means that the shot took it.
    ASSERT_EQ(pool->AvailableCount(1), 0);
    Rigidbody* flying = nullptr;
    for (std::size_t i = 0; i < poolObject->ChildCount(); ++i)  // the template rests there inactive, the copy flies
        if (GameObject* child = poolObject->ChildAt(i); child->activeInHierarchy()) flying = child->GetComponent<Rigidbody>();
    ASSERT_TRUE(flying);
    EXPECT_GT(flying->velocity().z, 1);
}

TEST_F(WeaponFiringTest, AChargedWeaponFiresWhenLetGoAfterItsPull) {
    Build([](WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.maxHoldTime = 1;
        w.pullTime = 0.3f;
        w.fireRate = 0.1f;
    });
    Settle();
    HoldFire();
    Seconds(0.5);
    EXPECT_TRUE(weapon->pullState);
    // Half a second of a maxHoldTime of 1 s gives 0.5. The 0.3 s of pullTime has passed by then,
    // so letting go will fire.
    EXPECT_NEAR(weapon->fireHoldMult, 0.5f, 0.03f);
    EXPECT_EQ(log.fired, 0) << "nothing leaves while it is held";
    ReleaseFire();
    Frames(1);
    EXPECT_EQ(log.fired, 1);
    EXPECT_FALSE(weapon->pullState);
    EXPECT_FLOAT_EQ(weapon->fireHoldMult, 0);
    // Let go too soon, the pull is dropped.
    Seconds(0.5);
    HoldFire();
    // 0.1 s is short of the 0.3 s pull. The half second before it outlasts the fire rate, so only
    // the short pull can be holding the shot back.
    Seconds(0.1);
    ReleaseFire();
    Frames(1);
    EXPECT_EQ(log.fired, 1);
}

TEST_F(WeaponFiringTest, AnOffhandBlowStrikesAtCloseRangeWithoutSpendingAmmunition) {
    Build([](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ammo = 0;
        w.meleeIfNoAmmo = true;
        w.offhandMeleeDamage = 50;
        w.offhandMeleeRange = 1.5f;
        w.offhandMeleeDelay = 0.2f;
    });
    GameObject* barrel = Target("Barrel", 1, 1.2f, {1, 1, 0.4f});
    struct Breakable final : Component, DamageableProp {
        float taken = 0;
        Kind PropKind() const override { return Kind::Breakable; }
        void ApplyDamage(float damage) override { taken += damage; }
    };
    auto* prop = barrel->AddComponent<Breakable>();
    // Outside the 1.5 reach but directly behind the first barrel and larger than it, so a blow
    // that carried too far would show here.
    GameObject* far = Target("FarBarrel", 1, 3, {4, 4, 0.4f});
    auto* farProp = far->AddComponent<Breakable>();
    Settle();
    HoldFire();  // no ammunition: fire means a blow
    Frames(1);
    ReleaseFire();
    EXPECT_TRUE(weapon->meleeActive);
    EXPECT_FLOAT_EQ(prop->taken, 0) << "the swing takes its delay";
    Seconds(0.25);
    EXPECT_FLOAT_EQ(prop->taken, 50);
    EXPECT_FLOAT_EQ(farProp->taken, 0);
    EXPECT_FALSE(weapon->meleeActive);
    // A blow raises the fired event like a shot does, but no bullet report.
    EXPECT_EQ(log.fired, 1);
    EXPECT_TRUE(log.bullets.empty());
    // The next blow waits for meleeAttackTime.
    Seconds(0.2);
    // This try comes about 0.47 s after the first blow began and is refused. The next, at about
    // 0.78 s, is accepted.
    engine.input.SetButton("Melee Attack", true);
    Frames(1);
    engine.input.SetButton("Melee Attack", false);
    EXPECT_FALSE(weapon->meleeActive);
    Seconds(0.3);
    engine.input.SetButton("Melee Attack", true);
    Frames(1);
    engine.input.SetButton("Melee Attack", false);
    EXPECT_TRUE(weapon->meleeActive);
}

} // namespace

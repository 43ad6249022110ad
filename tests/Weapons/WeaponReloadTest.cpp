// Ammunition and reload: a magazine reload from a full, partial or empty reserve, the automatic
// reload after the last bullet, the reload input's refusals, interruption before and after half
// way, shell-by-shell chains with their closing step, a shot breaking a reload off, and the first
// two seconds of a level.
#include "WeaponTestRig.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioClip.h"

namespace {

using namespace Platform;
using namespace WeaponTest;

// Builds rifles that differ in magazine, step and reserve, then follows each reload through the
// weapon's fields, the sights' flag, the clip on source 1 and the event log.
class WeaponReloadTest : public WeaponRig {
protected:
    void SetUp() override {
        // One clip for each sound name that the rig and BuildMagazine give the weapon.
        for (const char* clip : {"Fire", "Reload", "ReloadLast", "DryFire"})
            engine.System<Audio>().AddClip(AudioClip::Generate(clip, 48000, 0.2, [](double) { return 0.1f; }));
    }
    /// A magazine rifle: clip, magazine and reserve as given, 1 s reloads, single fire.
    void BuildMagazine(int clip, int left, int reserve, float reloadTime = 1) {
        Build([=](WeaponBehavior& w) {
            w.semiAuto = true;
            w.fireRate = 0.2f;
            w.bulletsPerClip = clip;
            // A step as large as the magazine makes this a one-piece reload; BuildStepwise lowers
            // it to get a chain.
            w.bulletsToReload = clip;
            w.bulletsLeft = left;
            w.ammo = reserve;
            w.reloadTime = reloadTime;
            w.reloadSnd = "Reload";
            w.reloadLastSnd = "ReloadLast";
            w.noammoSnd = "DryFire";
        });
        AddMesh();
    }
    /// A tube-fed rifle loaded step bullets at a time.
    void BuildStepwise(int clip, int step, int left, int reserve, float reloadTime = 0.5f) {
        BuildMagazine(clip, left, reserve, reloadTime);
        // Set after the build because BuildMagazine writes the full clip size here. No frame has
        // run in between, so no reload can have begun with the larger step.
        weapon->bulletsToReload = step;
    }
    /// The weapon's model with a "Reload" clip, so the reload's animation can be watched.
    void AddMesh() {
        GameObject* mesh = GameObject::Create("Model", &weaponObject->transform());
        Animation* animation = mesh->AddComponent<Animation>();
        animation->playAutomatically = false;
        AnimationClip clip;
        clip.name = "Reload";
        clip.length = 1;
        animation->AddClip(clip);
        weapon->weaponMesh = mesh;
    }
    // Goes through the current weapon, so it stays right after a test builds another rig.
    AnimationState* ReloadClip() { return weapon->weaponMesh->GetComponent<Animation>()->GetState("Reload"); }
    // Takes two frames in all, so a reload begun by the press has already run for a frame or more
    // when this returns.
    void PressReload() {
        engine.input.SetButton("Reload", true);
        Frames(1);
        engine.input.SetButton("Reload", false);
        Frames(1);
    }
    void SprintForward(bool on) {
        engine.input.SetButton("Sprint", on);
        engine.input.SetButton("Forward", on);
    }
    EventLog log;
};

TEST_F(WeaponReloadTest, AMagazineReloadTakesWhatTheReserveHas) {
    struct Case {
        int left, reserve;
        int leftAfter, reserveAfter;
    };
    // The reload moves the smaller of the room left and the reserve: with 10 of 30 loaded there is
    // room for 20, so a reserve of 5 gives 15 and 0, and a reserve of 100 gives 30 and 80.
    const Case cases[] = {
        {10, 5, 15, 0},     // partial reserve
        {10, 100, 30, 80},  // full magazine
        {0, 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " in the magazine, " << c.reserve << " in reserve");
        // The log outlives each pass, so the reports of the last rifle are dropped first.
        log.Reset();
        BuildMagazine(30, c.left, c.reserve);
        Settle();
        // An empty magazine reloads by itself; the others on the reload input.
        if (c.left > 0) PressReload();
        EXPECT_TRUE(weapon->Reloading());
        EXPECT_TRUE(sights->reloading);
        EXPECT_EQ(sources[1]->clipName(), "Reload");
        EXPECT_EQ(weapon->bulletsLeft, c.left) << "nothing loads before the wait";
        // 66 frames, a little more than the 60 of the one-second reload.
        Seconds(1.1);
        EXPECT_FALSE(weapon->Reloading());
        EXPECT_FALSE(sights->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
        // Exactly one start and one end, in that order.
        EXPECT_EQ(log.reloading, (std::vector<bool>{true, false}));
        ASSERT_FALSE(log.bullets.empty());
        EXPECT_EQ(log.bullets.back(), std::make_pair(30, c.leftAfter));
        // The weapon's events are static: an old weapon left active could still write to the same
        // log. Clearing sources makes index 1 mean the new rig's source again.
        rig->SetActive(false);
        sources.clear();
    }
}

TEST_F(WeaponReloadTest, TheReloadCannotStartWithoutReserveOrAtFullMagazine) {
    // Room but no reserve, then reserve but no room. Each must fail both the direct check and the
    // input.
    for (const auto& [left, reserve] : {std::pair{10, 0}, std::pair{30, 50}}) {
        SCOPED_TRACE(testing::Message() << left << " / " << reserve);
        log.Reset();
        BuildMagazine(30, left, reserve);
        Settle();
        EXPECT_FALSE(weapon->CheckForReload());
        PressReload();
        EXPECT_FALSE(weapon->Reloading());
        EXPECT_TRUE(log.reloading.empty());
        rig->SetActive(false);
        sources.clear();
    }
}

TEST_F(WeaponReloadTest, AReloadRoutineWithAnEmptyReserveOnlyReportsTheCounts) {
    BuildMagazine(30, 10, 0);
    Settle();
    // Starts the routine directly, past the check that would refuse it. The results are read
    // without running a frame, so the routine has to finish within this call.
    weapon->StartRoutine(weapon->Reload(), "Reload");
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_TRUE(log.reloading.empty());
    EXPECT_EQ(log.bullets, (std::vector<std::pair<int, int>>{{30, 10}}));
    EXPECT_TRUE(sources[1]->clipName().empty()) << "no reload sound";
}

TEST_F(WeaponReloadTest, WithinTheFirstTwoSecondsOfALevelAReloadIsIgnored) {
    BuildMagazine(30, 10, 50);
    // Settle is left out here because it would run past the two seconds under test.
    Seconds(1);
    PressReload();
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_TRUE(log.reloading.empty());
    EXPECT_TRUE(log.bullets.empty());
    // With the frames before it this makes 134, about 2.23 s, so the same press now counts.
    Seconds(1.2);
    PressReload();
    EXPECT_TRUE(weapon->Reloading());
}

TEST_F(WeaponReloadTest, TheLastBulletStartsTheAutomaticReloadOnceTheFireRateHasPassed) {
    // One bullet left, so a single shot empties the magazine.
    BuildMagazine(30, 1, 50);
    Settle();
    HoldFire();
    Frames(1);
    ASSERT_EQ(weapon->bulletsLeft, 0);
    EXPECT_FALSE(weapon->Reloading()) << "not in the frame of the shot";
    ReleaseFire();
    Seconds(0.1);
    EXPECT_FALSE(weapon->Reloading());
    // 6 + 9 frames are 0.25 s after the shot's frame, past the fireRate of 0.2 s; the check before
    // it stood at 0.1 s.
    Seconds(0.15);
    EXPECT_TRUE(weapon->Reloading());
    Seconds(1.1);
    EXPECT_EQ(weapon->bulletsLeft, 30);
}

TEST_F(WeaponReloadTest, TheReloadInputIsIgnoredWhileFireIsHeldOrRightAfterAShot) {
    BuildMagazine(30, 10, 50);
    weapon->semiAuto = true;
    Settle();
    // In single fire a held button shoots once, which leaves 9 and keeps the button down for the
    // first refusal.
    HoldFire();
    Frames(1);
    ASSERT_EQ(weapon->bulletsLeft, 9);
    PressReload();  // fire still held
    EXPECT_FALSE(weapon->Reloading());
    ReleaseFire();
    Frames(1);
    PressReload();  // within fireRate of the shot
    EXPECT_FALSE(weapon->Reloading());
    // The second refusal came about five frames after the shot, or 0.08 s. Twelve more frames take
    // the next press beyond 0.2 s.
    Seconds(0.2);
    PressReload();
    EXPECT_TRUE(weapon->Reloading());
}

TEST_F(WeaponReloadTest, SprintingOffPastHalfWayCompletesTheReloadBeforeItGoesBackwards) {
    struct Case {
        float share;  // of reloadTime when the sprint begins
        int leftAfter, reserveAfter;
    };
    // Past half way the magazine is filled from the reserve, 50 - 30 = 20; before it nothing moves
    // and the reserve stays at 50.
    for (const Case c : {Case{0.6f, 30, 20}, Case{0.4f, 0, 50}}) {
        SCOPED_TRACE(c.share);
        log.Reset();
        BuildMagazine(30, 0, 50, 2);
        Settle();
        ASSERT_TRUE(weapon->Reloading());  // the automatic reload of the empty magazine
        // 70 frames for 0.6 and 46 for 0.4, with half way at 60. Settle may already have run six
        // frames of the reload and the sprint adds three, so the shorter case reaches at most 55
        // and stays on its side.
        Seconds(2 * c.share - 2 * frameStep);
        SprintForward(true);
        Frames(3);
        EXPECT_FALSE(weapon->Reloading());
        EXPECT_FALSE(sights->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
        EXPECT_EQ(log.reloading, std::vector<bool>{true}) << "a stopped wait reports no end";
        if (c.leftAfter == 0) {
            EXPECT_LT(ReloadClip()->speed, 0) << "the reload plays backwards";
            EXPECT_TRUE(sources[1]->clipName().empty());
        } else {
            EXPECT_EQ(log.bullets.back(), std::make_pair(30, 30));
        }
        // The input belongs to the engine, which the passes share: a sprint left on would carry
        // over into the next rifle's start.
        SprintForward(false);
        Frames(1);
        rig->SetActive(false);
        sources.clear();
    }
}

TEST_F(WeaponReloadTest, AShotBreaksOffAReloadWithoutItsEnd) {
    BuildMagazine(30, 10, 50);
    Settle();
    PressReload();
    ASSERT_TRUE(weapon->Reloading());
    sights->reloading = false;  // a magazine reload blocks fire through the sights' flag: lift it to shoot
    Tap();
    EXPECT_EQ(log.fired, 1);
    EXPECT_FALSE(weapon->Reloading());
    // Longer than the whole reload, so a routine that had survived the shot would have filled the
    // magazine and reported its end by now.
    Seconds(1.5);
    EXPECT_EQ(log.reloading, std::vector<bool>{true});
    EXPECT_EQ(weapon->bulletsLeft, 9);
}

TEST_F(WeaponReloadTest, AWeaponPutAwayMidReloadLeavesTheSightsFree) {
    BuildMagazine(30, 10, 50);
    GameObject* other = GameObject::Create("Pistol", &holder->transform());
    other->AddComponent<WeaponBehavior>();
    list->weapons.push_back(other);
    Settle();
    PressReload();
    ASSERT_TRUE(sights->reloading);
    // The sights are checked without running a frame: the flag must fall within the call itself.
    list->SelectWeapon(1);
    EXPECT_FALSE(sights->reloading) << "the zoom would stay barred";
    EXPECT_EQ(weapon->bulletsLeft, 10);
}

TEST_F(WeaponReloadTest, AShellByShellChainLoadsTheFirstStepAtOnceAndClosesWithItsOwnSound) {
    // Steps of two into a tube of eight: 2 becomes 4 at once, then 6 and 8 after a wait of 0.5 s
    // each, while the reserve goes from 20 to 18, 16 and 14.
    BuildStepwise(8, 2, 2, 20);
    Settle();
    PressReload();
    // First step: loaded at once, without a wait or its report.
    EXPECT_EQ(weapon->bulletsLeft, 4);
    EXPECT_EQ(weapon->ammo, 18);
    EXPECT_EQ(sources[1]->clipName(), "Reload");
    EXPECT_EQ(log.reloading, std::vector<bool>{true}) << "the second step has begun its wait";
    Seconds(0.5);
    EXPECT_EQ(weapon->bulletsLeft, 6);
    EXPECT_EQ(sources[1]->clipName(), "Reload");
    Seconds(0.5);
    // The step that fills the magazine is the closing one.
    EXPECT_EQ(weapon->bulletsLeft, 8);
    EXPECT_EQ(weapon->ammo, 14);
    EXPECT_EQ(sources[1]->clipName(), "ReloadLast");
    // The sights are free as soon as the tube is full, although the closing step is still to run
    // out.
    EXPECT_FALSE(sights->reloading);
    EXPECT_TRUE(weapon->lastReload);
    // Covers the closing step, which must add no bullets and clear the count of those loaded.
    Seconds(1);
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_EQ(weapon->bulletsLeft, 8);
    EXPECT_EQ(weapon->ammo, 14);
    EXPECT_EQ(weapon->bulletsReloaded, 0);
    // Every opened wait was closed.
    EXPECT_EQ(std::count(log.reloading.begin(), log.reloading.end(), true),
              std::count(log.reloading.begin(), log.reloading.end(), false));
    // One report for each step that loads; the closing wait adds none.
    const std::vector<std::pair<int, int>> counts = {{8, 4}, {8, 6}, {8, 8}};
    EXPECT_EQ(log.bullets, counts);
}

TEST_F(WeaponReloadTest, AShellByShellChainStopsWhenTheReserveRunsOut) {
    // The first step takes two of the three in reserve, so the second finds one: 4 + 1 = 5. This
    // short step is the closing one, though the tube is not full.
    BuildStepwise(8, 2, 2, 3);
    Settle();
    PressReload();
    EXPECT_EQ(weapon->bulletsLeft, 4);
    Seconds(0.55);
    EXPECT_EQ(weapon->bulletsLeft, 5);
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(sources[1]->clipName(), "ReloadLast");
    Seconds(1);
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_EQ(log.bullets.back(), std::make_pair(8, 5));
}

TEST_F(WeaponReloadTest, FireBreaksOffAShellByShellReloadOnlyOnceEnoughIsLoaded) {
    BuildStepwise(8, 1, 0, 20);
    // A fireRate well below the 0.5 s step keeps the pause between shots from deciding the result,
    // and automatic fire lets a held button shoot later in the hold.
    weapon->fireRate = 0.1f;
    weapon->semiAuto = false;
    Settle();
    ASSERT_TRUE(weapon->Reloading());  // the empty tube loads by itself
    EXPECT_EQ(weapon->bulletsLeft, 1);
    HoldFire();
    // Just one shell is in at this point and the step is one, so the two steps needed to break off
    // are not there yet.
    Frames(2);
    EXPECT_EQ(log.fired, 0) << "with fewer than two steps loaded the reload goes on";
    ReleaseFire();
    Seconds(0.5);
    ASSERT_EQ(weapon->bulletsLeft, 2);
    // Held across the next step's end: the shot goes in the frame that passes it, before the step loads.
    HoldFire();
    // Stops at the shot. The limit of 40 frames, about 0.67 s, is longer than one step's wait, so
    // the end of that wait falls inside the loop.
    for (int frame = 0; frame < 40 && log.fired == 0; ++frame) Frames(1);
    ReleaseFire();
    EXPECT_EQ(log.fired, 1);
    EXPECT_EQ(weapon->bulletsLeft, 1) << "fired from the two loaded: the third shell never went in";
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_EQ(weapon->bulletsReloaded, 0) << "the partial reload is forgotten";
}

TEST_F(WeaponReloadTest, AnEmptyWeaponClicksOncePerPress) {
    // With the reserve empty as well, no automatic reload can step in.
    BuildMagazine(30, 0, 0);
    Settle();
    // True means that a click is ready for the next press.
    EXPECT_TRUE(weapon->cantFireState);
    HoldFire();
    Frames(1);
    EXPECT_EQ(log.fired, 0);
    EXPECT_FALSE(weapon->cantFireState) << "the click used the press";
    // Well past the fireRate of 0.2 s, so it is the held button and not the rate that keeps the
    // weapon silent.
    Seconds(0.5);
    EXPECT_FALSE(weapon->cantFireState) << "held fire does not click again";
    ReleaseFire();
    Frames(1);
    EXPECT_TRUE(weapon->cantFireState);
    EXPECT_TRUE(log.bullets.empty());
}

} // namespace

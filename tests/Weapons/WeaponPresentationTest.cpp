// What the player sees and hears of the weapon: the flash's fade by kind of weapon, the muzzle
// light, sound pitch under slow motion, the fire-mode switch, the draw pause after a switch, the
// sprint pose, shading in shadow, the flashlight and ejected shells.
#include "WeaponTestRig.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"

namespace {

using namespace Platform;
using namespace WeaponTest;

// Adds to the rig what these tests watch: muzzle parts, a named button press and a log of the
// weapon's static events. GoogleTest makes a fresh fixture for each test, so loops inside one test
// have to clear up between builds themselves.
class WeaponPresentationTest : public WeaponRig {
protected:
    void SetUp() override {
        // The rig sets the weapon's fireSnd to "Fire", so a clip of that name is registered before
        // Build wakes anything.
        engine.System<Audio>().AddClip(AudioClip::Generate("Fire", 48000, 0.2, [](double) { return 0.1f; }));
    }
    /// The flash, the muzzle light and smoke as the rifle templates carry them.
    void AddMuzzle(WeaponBehavior& w) {
        // Meant to be called from Build's configure step: weaponObject exists by then and the rig
        // is still inactive, so these parts wake together with the weapon that points to them.
        GameObject* flash = GameObject::Create("MuzzleFlash", &weaponObject->transform());
        // The starting alpha of 0.5 is also the upper bound the fade test allows for a fresh
        // flash.
        flash->AddComponent<MeshRenderer>()->material.SetColor("_TintColor", {1, 1, 1, 0.5f});
        w.muzzleFlash = &flash->transform();
        GameObject* light = GameObject::Create("MuzzleLight", &weaponObject->transform());
        light->AddComponent<Light>();
        w.muzzleLightObj = light;
        GameObject* smoke = GameObject::Create("MuzzleSmoke", &weaponObject->transform());
        ParticleSystem* particles = smoke->AddComponent<ParticleSystem>();
        // Not playing on waking keeps the particle count tied to the shot rather than to the rig's
        // start.
        particles->playOnAwake = false;
        particles->emission.rateOverTime = 6;
        w.muzzleSmokeParticles = particles;
    }
    Renderer* Flash() const { return weapon->muzzleFlash->gameObject().GetComponent<Renderer>(); }
    float FlashAlpha() const { return Flash()->material.GetColor("_TintColor").a; }
    Light* MuzzleLight() const { return weapon->muzzleLightObj->GetComponent<Light>(); }
    // Down for one frame and up for the next, so that two calls in a row count as two separate
    // presses.
    void Press(const char* input) {
        engine.input.SetButton(input, true);
        Frames(1);
        engine.input.SetButton(input, false);
        Frames(1);
    }
    EventLog log;
};

TEST_F(WeaponPresentationTest, TheFlashFadesAtTheRateOfItsKindOfWeapon) {
    struct Case {
        const char* name;
        int pellets;
        bool single;
        float rate;  // alpha per second
    };
    // The pellet case is single fire too, yet expects 2 and not 3.5: the pellet count outranks the
    // fire mode when the rate is chosen.
    const Case cases[] = {{"pellets", 8, true, 2}, {"single fire", 1, true, 3.5f}, {"automatic", 1, false, 6.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build([&](WeaponBehavior& w) {
            w.projectileCount = c.pellets;
            w.semiAuto = c.single;
            AddMuzzle(w);
        });
        // The rate is worked out by the weapon itself, so it gets a frame to start before the rate
        // is read.
        Frames(1);
        EXPECT_FALSE(Flash()->enabled()) << "hidden until the first shot";
        EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, c.rate);
        Settle();
        HoldFire();
        Frames(1);
        ReleaseFire();
        ASSERT_TRUE(Flash()->enabled());
        const float shown = FlashAlpha();
        // The lower bound allows for one frame of fading before the alpha is read: at 6.5 per
        // second a frame takes about 0.108, which puts the bound near 0.292.
        EXPECT_GE(shown, 0.4f - c.rate * frameStep);
        EXPECT_LE(shown, 0.5f);
        Frames(3);
        // Measured from the alpha just read, not from a fixed start, since that start may lie
        // anywhere in the range above. At 2 per second three frames take 0.1.
        EXPECT_NEAR(FlashAlpha(), shown - c.rate * 3 * frameStep, 1e-4);
        // The material's own colour has to carry the same alpha as the tint.
        EXPECT_FLOAT_EQ(Flash()->material.color.a, FlashAlpha());
        // Long enough to fade a full 0.5 at this rate, for instance 0.25 s at 2 per second, on top
        // of the three frames already run.
        Seconds(0.5 / c.rate);
        EXPECT_FALSE(Flash()->enabled());
        // The next pass builds a second rig in the same engine, so this one is switched off. Build
        // appends to sources, and without the clear the first three entries would still belong to
        // the old rig.
        rig->SetActive(false);
        sources.clear();
    }
}

TEST_F(WeaponPresentationTest, TheMuzzleLightHoldsForItsDelayThenDies) {
    Build([&](WeaponBehavior& w) {
        w.semiAuto = true;
        AddMuzzle(w);
    });
    Frames(1);
    EXPECT_FALSE(MuzzleLight()->enabled());
    Settle();
    HoldFire();
    Frames(1);
    ReleaseFire();
    EXPECT_TRUE(MuzzleLight()->enabled());
    EXPECT_FLOAT_EQ(MuzzleLight()->intensity, 8);
    Seconds(0.08);  // within muzzleLightDelay (0.1 s)
    EXPECT_FLOAT_EQ(MuzzleLight()->intensity, 8);
    // Rounded to whole frames, the two waits make 5 + 3 = 8 frames after the shot's own, about
    // 0.13 s, so the delay is over and the fade has begun.
    Seconds(0.05);
    EXPECT_LT(MuzzleLight()->intensity, 8);
    Seconds(0.1);  // 100 per second takes the rest
    EXPECT_FALSE(MuzzleLight()->enabled());
    EXPECT_GT(weapon->muzzleSmokeParticles->particleCount(), 0) << "a puff of smoke at the muzzle";
}

TEST_F(WeaponPresentationTest, WeaponSoundsFollowTheTimeScaleEvenWhilePaused) {
    Build([](WeaponBehavior& w) { w.semiAuto = true; });
    Settle();
    Tap();
    // The pitch varies from shot to shot within the range below, so the test reads it once and
    // scales that value.
    const float firePitch = weapon->firePitch;
    EXPECT_GE(firePitch, 0.96f);
    EXPECT_LE(firePitch, 1.0f);
    // A scale of 0 shows that the pitch is still updated when game time stands still.
    for (const float scale : {1.0f, 0.2f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        Frames(1);
        // Source 1, which plays the reload sounds, takes the bare time scale. The other two
        // multiply it by the shot's pitch: 0.98 at a scale of 0.2 gives 0.196.
        EXPECT_FLOAT_EQ(sources[1]->pitch, scale);
        EXPECT_FLOAT_EQ(sources[0]->pitch, firePitch * scale);
        EXPECT_FLOAT_EQ(sources[2]->pitch, firePitch * scale);
    }
}

TEST_F(WeaponPresentationTest, TheFireModeSwitchTogglesSingleAndAutomaticFire) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.fireModeSelectable = true;
    });
    Settle();
    Press("Fire Mode");
    EXPECT_FALSE(weapon->semiAuto);
    // The flash's rate must be chosen anew with each switch; a rate set just once at the start
    // would stay at 3.5 here.
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, 6.5f);
    Press("Fire Mode");
    EXPECT_TRUE(weapon->semiAuto);
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, 3.5f);
    // The weapon is back in single fire at this point, so a switch that still worked would show as
    // automatic.
    weapon->fireModeSelectable = false;
    Press("Fire Mode");
    EXPECT_TRUE(weapon->semiAuto) << "a weapon without a choice keeps its mode";
}

TEST_F(WeaponPresentationTest, ADrawAfterASwitchHoldsFireForTheReadyTimeAndStopsAReload) {
    Build([](WeaponBehavior& w) {
        w.semiAuto = true;
        w.readyTime = 0.6f;
        // A partly used magazine, so that the reload check below has something to load.
        w.bulletsLeft = 10;
    });
    GameObject* other = GameObject::Create("Pistol", &holder->transform());
    other->AddComponent<WeaponBehavior>();
    list->weapons.push_back(other);
    Settle();
    ASSERT_TRUE(weapon->CheckForReload());
    // No frame runs between the two calls, so the second one lands in the middle of the first
    // switch.
    list->SelectWeapon(1);
    list->SelectWeapon(0);  // back while the switch is still under way: the draw
    EXPECT_TRUE(list->switching);
    EXPECT_FALSE(weapon->Reloading());
    EXPECT_FALSE(sights->reloading);
    EXPECT_FLOAT_EQ(weapon->readyTimeAmt, 0.6f);
    // 33 frames, and the tap adds two: 35 frames or about 0.58 s, still short of 0.6. The next
    // wait brings the count to 41 frames, about 0.68 s, and the second tap fires.
    Seconds(0.55);  // the switch (0.5 s) is over, the draw pause is not
    ASSERT_FALSE(list->switching);
    Tap();
    EXPECT_EQ(log.fired, 0);
    Seconds(0.1);
    Tap();
    EXPECT_EQ(log.fired, 1);
}

TEST_F(WeaponPresentationTest, SprintingRaisesThePoseAndTakesAwayTheShot) {
    Build([](WeaponBehavior&) {});
    Animation* own = weaponObject->AddComponent<Animation>();
    own->playAutomatically = false;
    AnimationClip pose;
    pose.name = "RifleSprinting";
    pose.length = 0.5f;
    // At speed 2 the half-second clip is through in 0.25 s, before the 0.3 s wait ends; clamping
    // holds the raised pose from there.
    pose.wrapMode = WrapMode::ClampForever;
    own->AddClip(pose);
    weapon->weaponAnimation = own;
    Settle();
    engine.input.SetButton("Sprint", true);
    engine.input.SetButton("Forward", true);
    Seconds(0.3);
    EXPECT_FALSE(weapon->canShoot);
    EXPECT_TRUE(weapon->sprintAnimState);
    EXPECT_FLOAT_EQ(own->GetState("RifleSprinting")->speed, 2);
    // Forward stays held: letting go of Sprint alone must lower the weapon, with the same clip run
    // backwards at -2.
    engine.input.SetButton("Sprint", false);
    Frames(2);
    EXPECT_TRUE(weapon->canShoot);
    EXPECT_FALSE(weapon->sprintAnimState);
    EXPECT_FLOAT_EQ(own->GetState("RifleSprinting")->speed, -2);
    engine.input.SetButton("Forward", false);
}

TEST_F(WeaponPresentationTest, AWeaponInShadowTakesTheShadeColour) {
    GameObject* mesh = nullptr;
    Build([&](WeaponBehavior& w) {
        mesh = GameObject::Create("Model", &weaponObject->transform());
        mesh->AddComponent<MeshRenderer>();
        w.weaponMesh = mesh;
        w.shadeWeapon = true;
    });
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetPosition({0, 50, 0});
    weapon->sunLightObj = sun;
    list->shadeColor = {0.4f, 0.4f, 0.4f, 1};  // the weapons take it from their list
    Seconds(1);
    EXPECT_FALSE(weapon->shaded);
    EXPECT_FLOAT_EQ(mesh->GetComponent<Renderer>()->material.color.r, 1);
    GameObject* roof = Target("Roof", 0, 0, {10, 0.2f, 10});
    // Target places the box at camera height, so it is lifted before a frame runs. At y = 10 it
    // lies between the weapon and the sun at y = 50.
    roof->transform().SetPosition({0, 10, 0});
    // The wait gives the colour time to settle near the shade, hence the tolerance of 0.02 instead
    // of an exact match.
    Seconds(2);
    EXPECT_TRUE(weapon->shaded);
    EXPECT_NEAR(mesh->GetComponent<Renderer>()->material.color.r, 0.4f, 0.02f);
    Destroy(roof);
    Seconds(2);
    EXPECT_FALSE(weapon->shaded);
    EXPECT_NEAR(mesh->GetComponent<Renderer>()->material.color.r, 1, 0.02f);
}

TEST_F(WeaponPresentationTest, TheFlashlightTogglesItsLightsTogether) {
    Light* spot = nullptr;
    Build([&](WeaponBehavior& w) {
        GameObject* lamp = GameObject::Create("Lamp", &weaponObject->transform());
        spot = lamp->AddComponent<Light>();
        w.useLight = true;
        w.spot = spot;
        w.lightConeMesh = GameObject::Create("Cone", &weaponObject->transform());
    });
    // No Settle is needed: the flashlight answers within the first frames of a level.
    Frames(1);
    EXPECT_FALSE(spot->enabled());
    EXPECT_FALSE(weapon->lightConeMesh->activeSelf());
    Press("Toggle Flashlight");
    EXPECT_TRUE(weapon->lightOn);
    EXPECT_TRUE(spot->enabled());
    EXPECT_TRUE(weapon->lightConeMesh->activeSelf());
    Press("Toggle Flashlight");
    EXPECT_FALSE(spot->enabled());
}

TEST_F(WeaponPresentationTest, AShotEjectsAPooledShellFromTheEjectPoint) {
    GameObject* poolObject = GameObject::Create("Object Pool");
    // Kept inactive until its list is filled in, so that the pool wakes with its pools already
    // set.
    poolObject->SetActive(false);
    GameObject* shellTemplate = GameObject::Create("Shell", &poolObject->transform());
    shellTemplate->AddComponent<EjectedShell>();
    ObjectPool* pool = poolObject->AddComponent<ObjectPool>();
    // Slot 0 is empty on purpose: the weapon's index of 1 must pick the second entry, which holds
    // two shells.
    pool->pools = {{nullptr, 0}, {shellTemplate, 2}};
    poolObject->SetActive(true);
    shellTemplate->SetActive(false);
    Build([&](WeaponBehavior& w) {
        w.semiAuto = true;
        w.spawnShell = true;
        w.shellRBPoolIndex = 1;
        GameObject* eject = GameObject::Create("Eject", &weaponObject->transform());
        eject->transform().SetLocalPosition({0.1f, 0, 0.2f});
        w.shellEjectPosition = &eject->transform();
    });
    Settle();
    Tap();
    // Two shells less the one fired leaves one in the pool.
    EXPECT_EQ(pool->AvailableCount(1), 1);
    // The search starts at the holder, so a shell still lying under the pool object is not
    // counted.
    const auto shells = holder->GetComponentsInChildren<EjectedShell>();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_TRUE(shells[0]->ejected());
    EXPECT_TRUE(shells[0]->transform().IsChildOf(weaponObject->transform()));
}

} // namespace

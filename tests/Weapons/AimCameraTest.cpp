// The camera control: the first-person camera follows the head with smoothing, rolls and bobs, stays
// put when told to stop following, feeds a landing dip to the weapon; the kit's third-person branch
// orbits behind the player and hands the view back to the look when it ends. Also the whole rig as
// the rifle range lays it out: aiming rests the centre of the view on the target.
#include <cmath>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/PlayerWalker.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Support/VectorMatchers.h"
#include "Weapons/CameraControl.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using TestSupport::Near;

// Frame counts below convert at 60 to the second, so 30 frames are half a second.
constexpr double frameStep = 1.0 / 60;

// The player and the look are siblings under the rig, so moving the player does not carry the
// camera along: what the camera does is the control's own work. The weapon holder hangs below the
// camera.
class AimCameraTest : public ::testing::Test {
protected:
    // Declared first because the initialisers below create objects, which need a running engine,
    // and so that it is destroyed last.
    Engine engine;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* player = GameObject::Create("Player", &rig->transform());
    GameObject* lookObject = GameObject::Create("Look", &rig->transform());
    GameObject* cameraObject = GameObject::Create("Camera", &lookObject->transform());
    GameObject* holder = GameObject::Create("Holder", &cameraObject->transform());
    PlayerWalker* walker = nullptr;
    PlayerController* controller = nullptr;
    SmoothMouseLook* look = nullptr;
    CameraControl* control = nullptr;
    IronSights* sights = nullptr;

    void SetUp() override {
        // The rig sleeps until all components and references are set, so they start together with
        // the wiring complete.
        rig->SetActive(false);
        controller = player->AddComponent<PlayerController>();
        walker = player->AddComponent<PlayerWalker>();
        walker->mainObject = rig;
        player->AddComponent<InputControl>();
        look = lookObject->AddComponent<SmoothMouseLook>();
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        control = cameraObject->AddComponent<CameraControl>();
        control->playerObj = player;
        // Must equal the offset in Head(), against which the tests measure the camera.
        control->dampOriginY = 1.6f;
        sights = holder->AddComponent<IronSights>();
        rig->SetActive(true);
    }
    // The time scale is static, so a test that slows it would otherwise slow the tests after it.
    void TearDown() override { Time::SetTimeScale(1); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frameStep);
    }
    Vector3 Head() const { return player->transform().position() + Vector3{0, 1.6f, 0}; }
};

TEST_F(AimCameraTest, TheCameraSnapsToTheHeadAfterAMoveThenFollowsWithSmoothing) {
    player->transform().SetPosition({3, 0, 4});
    Frames(2);  // within 0.75 s of the level's start (movingTime 0): no smoothing
    EXPECT_TRUE(Near(cameraObject->transform().position(), Head()));
    EXPECT_TRUE(Near(lookObject->transform().position(), Head())) << "the look moves with the camera";

    // 62 frames, just over a second, have now run, so the 0.75 s window at the start is over and
    // the next move is smoothed.
    Frames(60);
    player->transform().SetPosition({3, 0, 10});
    // The player jumps 6 units. After 0.05 s the camera must still be more than half a unit
    // behind, and a second later within a hundredth.
    Frames(3);
    const float behind = Distance(cameraObject->transform().position(), Head());
    EXPECT_GT(behind, 0.5f) << "smoothed: still on its way";
    Frames(60);
    EXPECT_TRUE(Near(cameraObject->transform().position(), Head(), 1e-2f));

    control->movingTime = static_cast<float>(Time::time());  // a teleport: no smoothing for 0.75 s
    player->transform().SetPosition({-20, 0, 0});
    Frames(1);
    EXPECT_TRUE(Near(cameraObject->transform().position(), Head()));
}

TEST_F(AimCameraTest, AStoppedCameraKeepsItsPlaceButStillBobs) {
    Frames(5);
    const Vector3 place = cameraObject->transform().position();
    control->StopCamMovement(true);
    sights->bobHeight = 1;
    // Only the roll is set, so the bob can be read from the z angle while the position is expected
    // to hold.
    control->bobAngles = {0, 0, 2};
    player->transform().SetPosition({5, 0, 5});
    Frames(5);
    EXPECT_TRUE(Near(cameraObject->transform().position(), place));
    // DeltaAngle folds an angle such as 358 into -2, so a small roll to either side is measured by
    // its true size.
    EXPECT_GT(std::abs(Mathf::DeltaAngle(0, cameraObject->transform().localEulerAngles().z)), 1.0f);
}

TEST_F(AimCameraTest, DeactivatingStopsTheFollowingAfterThreeSecondsOfGameTime) {
    Frames(1);
    control->StartRoutine(control->DeactivateComponent());
    // 170 frames are 2.83 s, just short of the three seconds; the 15 after them bring it to 3.08
    // s.
    Frames(170);
    EXPECT_FALSE(control->stopCamMovement());
    Frames(15);
    EXPECT_TRUE(control->stopCamMovement());
}

struct RollCase {
    const char* name;
    bool sprinting, underwater;
    float timeScale;
    float factor;  // times the roll named in the case
};

// The three rolls are 1, 2 and 3, so a result shows which of them was used as well as the factor.
// Bullet time at a walk gives -450 * 3 = -1350, and water at normal speed gives -100 * 2 = -200.
// The function is static, so no engine or camera is needed.
TEST(AimLookRoll, TheLookRollFactorByPostureWaterAndBulletTime) {
    IronSights aiming;
    aiming.lookRoll = 1;
    aiming.swimLookRoll = 2;
    aiming.bulletTimeLookRoll = 3;
    const RollCase cases[] = {
        {"walking", false, false, 1, -100 * 1},
        {"bullet time", false, false, 0.1f, -450 * 3},
        {"sprinting in bullet time", true, false, 0.1f, -900 * 3},
        {"sprinting at full speed", true, false, 1, 0},
        {"under water", false, true, 1, -100 * 2},
    };
    for (const RollCase& c : cases)
        EXPECT_NEAR(CameraControl::LookRollFactor(aiming, c.sprinting, c.underwater, c.timeScale), c.factor, 1e-3f)
            << c.name;
}

TEST_F(AimCameraTest, BulletTimeRollsTheViewWithTheGunsSideOffset) {
    // 70 frames are about 1.17 s.
    Frames(70);  // past the first second's fast levelling
    sights->sideOffset = 1;
    Time::SetTimeScale(0.1f);
    Frames(1);
    EXPECT_NEAR(control->lookRollAmt(), -450 * sights->bulletTimeLookRoll, 1e-4f);
    EXPECT_EQ(control->returnSpeedAmt(), sights->rollReturnSpeed);
    EXPECT_GT(Mathf::DeltaAngle(0, cameraObject->transform().localEulerAngles().z), 0) << "a negative factor rolls +z";
}

// The result is an offset along the line of sight: 0 when the way is clear, negative when the
// camera has to come closer. The origin at height 50 keeps the rig itself out of the way.
TEST_F(AimCameraTest, TheLineOfSightIsClearOrPulledInToTheObstacle) {
    Frames(1);  // started: the third-person distance is 0 until the kit asks for one
    EXPECT_EQ(control->AdjustLineOfSight({0, 50, 0}, {0, 0, -1}), 0);
    control->zoomDistance = 5;
    EXPECT_EQ(control->AdjustLineOfSight({0, 50, 0}, {0, 0, -1}), 0);

    GameObject* wall = GameObject::Create("Wall");
    // The wall is 1 thick, so with its centre at z -4.8 its near face is at -4.3. A sphere of
    // radius 0.3 touches it after travelling 4.
    wall->transform().SetPosition({0, 50, -4.3f - 0.5f});  // the sphere of 0.3 meets its face after 4
    wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
    Frames(1);
    // The sphere gets 4 of the 5 units asked for. The expected pull of 1.5 is half a unit more
    // than the 1 that is lost, so the camera ends 3.5 from the origin, clear of the wall.
    EXPECT_NEAR(control->AdjustLineOfSight({0, 50, 0}, {0, 0, -1}), -1.5f, 1e-3f);
    // A mask of -1 has every bit set; taking out layer 0, where the wall was created, leaves it
    // unseen.
    control->clipMask = LayerMask::Without(-1, 0);
    EXPECT_EQ(control->AdjustLineOfSight({0, 50, 0}, {0, 0, -1}), 0) << "layers outside the mask do not block";
}

TEST_F(AimCameraTest, ThirdPersonOrbitsBehindThePlayerAndHandsTheViewBackToTheLook) {
    Frames(5);
    control->thirdPersonActive = true;
    Frames(1);
    EXPECT_TRUE(control->thirdPersonPlaced());
    EXPECT_EQ(control->zoomDistance, 5) << "half the furthest zoom";
    // Two seconds let the orbit settle before its distance is measured.
    Frames(120);
    // The orbit centres on the rig's own point (no head offset: the third-person offset is 0 here).
    const Vector3 fromRig = cameraObject->transform().position() - player->transform().position();
    EXPECT_NEAR(glm::length(fromRig), 5, 0.05f);
    EXPECT_LT(fromRig.z, -4.9f) << "behind, looking forward";

    // A yaw of 90 looks along +x, so a camera 5 behind the player should come to rest near x -5.
    look->rotationX = 90;
    Frames(120);
    const Vector3 turned = cameraObject->transform().position() - player->transform().position();
    EXPECT_LT(turned.x, -4.5f) << "the orbit follows the look's yaw";

    // Leaving takes a single frame: the look is switched on again, keeps the yaw of 90 reached in
    // the orbit with its base rotation at identity, and the camera is back at head height without
    // a glide.
    control->thirdPersonActive = false;
    Frames(1);
    EXPECT_FALSE(control->thirdPersonPlaced());
    EXPECT_TRUE(look->enabled());
    EXPECT_NEAR(look->rotationX, 90, 1e-3f);
    EXPECT_EQ(look->originalRotation, Quaternions::identity);
    EXPECT_TRUE(Near(cameraObject->transform().position(), player->transform().position() + Vector3{0, 1.6f, 0}));
}

TEST_F(AimCameraTest, LandingDipsTheGunAndComesBack) {
    Frames(1);  // on the ground from the start: the dip is armed at once
    Frames(8);
    EXPECT_LT(control->landValue(), 0);
    // The weapon's dip is the landing value over 96: a value of -9.6 would lower the gun by 0.1.
    EXPECT_NEAR(control->gunDown(), control->landValue() / 96, 1e-6f);
    Frames(60);
    // The dip must return to exactly 0, not merely close to it, or the gun would stay slightly
    // low.
    EXPECT_EQ(control->landValue(), 0);
    EXPECT_EQ(sights->jumpDip, 0);

    walker->jumping = true;  // a jump: the dip disarms, and arms again on landing
    walker->fallingDistance = 2;
    Frames(30);
    walker->jumping = false;
    walker->fallingDistance = 0;
    // Puts the last move ten seconds before the start of the clock, so the 0.75 s window without
    // smoothing cannot be open during the landing.
    control->movingTime = -10;
    Frames(6);
    EXPECT_LT(control->landValue(), 0);
    // The sights must receive the same dip that the control reports.
    EXPECT_NEAR(sights->jumpDip, control->gunDown(), 1e-6f);
}

// ---- the whole rig ----

class AimRigTest : public ::testing::Test {
protected:
    // Uses the shipped assets with no overlay, so the range is tested just as it is laid out.
    AimRigTest() : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}) {}
    void SetUp() override {
        // Templates are cleared and the generated content registered before the scene loads, since
        // loading draws on both.
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frameStep);
    }
    Engine engine;
};

TEST_F(AimRigTest, AimingRestsTheCentreOfTheViewOnEachTargetOfTheRange) {
    ASSERT_TRUE(SceneManager::LoadScene("RifleRange"));
    // Half a second for the scene to load and its rig to start, before the aim hook is looked up.
    Frames(30);
    const DriverHooks::Aim* aim = DriverHooks::Current().aim();
    ASSERT_NE(aim, nullptr);
    // The targets are aimed at in turn without reloading, so from the second one on the view has
    // to swing over from the previous target.
    for (const char* target : {"/Targets/Near", "/Targets/Middle", "/Targets/Far"}) {
        GameObject* object = GameObject::Find(target);
        ASSERT_NE(object, nullptr) << target;
        (*aim)(object->transform().position());
        // Gives the look half a second to come to rest on the point just passed to the hook.
        Frames(30);
        const Camera* camera = Camera::main();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(camera->transform().position(), camera->transform().forward(), hit, 500)) << target;
        EXPECT_EQ(hit.gameObject(), object) << target;
        // The ray alone would pass if it grazed the target's edge; the angle to the target's own
        // position shows that the view rests on its centre.
        EXPECT_NEAR(Angle(camera->transform().forward(), object->transform().position() - camera->transform().position()),
                    0, 0.05f)
            << target;
    }
}

} // namespace

// Look and input: the screen's buttons and the kit's named inputs become the input flags; sticks pass
// a dead zone; drags on the drag area turn the look, ten times slower per pixel at full zoom; the
// look keeps its limits and eases towards its target at real-time pace in slow motion.
#include <cmath>

#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/VirtualInput.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Support/TestLevelHost.h"
#include "Weapons/CameraControl.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"
#include "Weapons/TouchScriptNavy.h"
#include "Weapons/VardoFPSTouchesHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

/// A player rig as the gameplay scene lays it out: player, look, main camera.
class AimLookTest : public ::testing::Test {
protected:
    // Declared first because members are built in declaration order: the engine exists before the
    // initialisers below create objects, and it is destroyed after the other members.
    Engine engine;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* player = GameObject::Create("Player", &rig->transform());
    GameObject* lookObject = GameObject::Create("Look", &rig->transform());
    GameObject* cameraObject = GameObject::Create("Camera", &lookObject->transform());
    PlayerController* controller = nullptr;
    InputControl* input = nullptr;
    SmoothMouseLook* look = nullptr;
    TouchScriptNavy* drag = nullptr;

    void SetUp() override {
        // The rig stays inactive while its parts are added and tagged, so the components come
        // alive together in Start(), when they can find one another.
        rig->SetActive(false);
        player->SetTag("Player");
        controller = player->AddComponent<PlayerController>();
        input = player->AddComponent<InputControl>();
        look = lookObject->AddComponent<SmoothMouseLook>();
        drag = lookObject->AddComponent<TouchScriptNavy>();
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<CameraControl>()->playerObj = player;
    }
    // The time scale is static and outlives the fixture, so a test that slows or stops time must
    // not hand that scale to the next one.
    void TearDown() override { Time::SetTimeScale(1); }
    // Tests call this once whatever the components read at their start is in place, such as the
    // level's limits or the rig's own rotation. The frame gives the components a first update.
    void Start() {
        rig->SetActive(true);
        Frame();
    }
    void Frame() { engine.RunFrame(1.0 / 60); }
    // The events carry screen positions, not steps: a drag by {100, 0} raises moves at x 650 and
    // 700. The expected turns hold only if the look adds up the differences between positions, 50
    // and 50.
    void DragBy(Vector2 by) {
        const Vector2 from{600, 300};
        VardoFPSTouchesHandler::onTouchBeginEvent.Raise(from);
        VardoFPSTouchesHandler::onTouchMovEvent.Raise(from + by * 0.5f);
        VardoFPSTouchesHandler::onTouchMovEvent.Raise(from + by);
        VardoFPSTouchesHandler::onTouchEndEvent.Raise(from + by);
    }
};

// ---- input ----

TEST_F(AimLookTest, TheScreensFireButtonHoldsFireEveryFrameTheKitsFireOnlyInTheFrameItWentDown) {
    Start();
    GameObject* fireButton = GameObject::Create("Fire");
    fireButton->SetTag("FireButton");
    // The button is recognised by its tag. The object's name differs from the tag here, so a
    // lookup by name would not pass.
    input->ButtonDown(fireButton);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_TRUE(input->fireHold) << "frame " << i;
    }
    input->ButtonUp(fireButton);
    Frame();
    EXPECT_FALSE(input->fireHold);

    engine.input.SetButton("Fire", true);
    Frame();
    // The same flag serves both sources but lasts differently: the screen's button keeps it up
    // until ButtonUp, the named input for a single frame however long it is held.
    EXPECT_TRUE(input->fireHold);
    Frame();
    EXPECT_FALSE(input->fireHold) << "still held, but no longer the frame it went down";
    engine.input.SetButton("Fire", false);
}

TEST_F(AimLookTest, TheReloadAndZoomButtonsByTagAndTheReloadInputForOneFrame) {
    Start();
    GameObject* reload = GameObject::Create("Reload");
    reload->SetTag("ReloadButton");
    GameObject* zoom = GameObject::Create("Zoom");
    zoom->SetTag("ZoomButton");
    input->ButtonDown(reload);
    // Both buttons are down in the same frame, so the checks also show that neither flag clears
    // the other.
    input->ButtonDown(zoom);
    Frame();
    EXPECT_TRUE(input->reloadPress);
    EXPECT_TRUE(input->zoomHold);
    EXPECT_TRUE(input->ZoomHeld()) << "the kit zooms while the zoom is held";
    input->ButtonUp(reload);
    input->ButtonUp(zoom);
    Frame();
    EXPECT_FALSE(input->reloadPress);
    EXPECT_FALSE(input->zoomHold);

    engine.input.SetButton("Reload", true);
    Frame();
    EXPECT_TRUE(input->reloadPress);
    Frame();
    EXPECT_FALSE(input->reloadPress);
}

TEST_F(AimLookTest, AScreenButtonTappedBetweenTwoFramesCountsForOneFrame) {
    Start();
    GameObject* fire = GameObject::Create("Fire");
    fire->SetTag("FireButton");
    GameObject* reload = GameObject::Create("Reload");
    reload->SetTag("ReloadButton");
    for (GameObject* button : {fire, reload}) {
        input->ButtonDown(button);
        input->ButtonUp(button);
    }
    Frame();
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->reloadPress);
    Frame();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->reloadPress);
}

TEST_F(AimLookTest, NothingIsReadWhileTheRigRestartsOrWithoutAPlayerController) {
    Start();
    // One input comes from the screen's flag and one from a named button, so the restart has to
    // block both routes.
    input->fireHoldUI = true;
    controller->restarting = true;
    engine.input.SetButton("Jump", true);
    Frame();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->jumpHold);
    controller->restarting = false;
    Frame();
    EXPECT_TRUE(input->fireHold);
    // Jump went down a frame earlier, while the rig was restarting. That it still reads true shows
    // that jumpHold follows the held button and not the frame it went down, unlike the kit's fire.
    EXPECT_TRUE(input->jumpHold);
}

TEST_F(AimLookTest, MovementButtonsCancelEachOtherAndAddToTheStickWithinOne) {
    Start();
    engine.input.SetButton("Left", true);
    engine.input.SetButton("Right", true);
    engine.input.SetButton("Forward", true);
    engine.input.SetAxis("Joystick Move Y", 0.5f);
    Frame();
    // Opposite buttons add up to 0; neither takes precedence over the other.
    EXPECT_EQ(input->moveXButton, 0);
    EXPECT_EQ(input->moveYButton, 1);
    // The button gives 1 and the stick 0.5. Their sum of 1.5 has to be cut back to 1, or the
    // player would move faster with both.
    EXPECT_EQ(input->moveY, 1) << "button and stick together stay within 1";
    EXPECT_EQ(input->MoveInput(), Vector2(0, 1));
}

TEST_F(AimLookTest, LookIsTheMouseAxisPlusTheStickEasedByItsOwnSize) {
    Start();
    // X gets two sources, so their sum is tested: 3 from the mouse plus about 0.25 from the stick.
    // Y gets the stick alone.
    engine.input.SetAxis("Mouse X", 3);
    engine.input.SetAxis("Joystick Look X", 0.5f);
    engine.input.SetAxis("Joystick Look Y", -1);
    Frame();
    // About 0.5 x 0.125 x (0.5 x 8) x 1/60 x 60 = 0.25 (the dead zone and the smoothed step shift it a
    // little); a full push of -1 gives about -1.
    EXPECT_NEAR(input->lookX, 3.25f, 0.01f);
    // By the same product a full push gives 1 x 0.125 x 8 = 1, with the sign of the push kept.
    EXPECT_NEAR(input->lookY, -1.0f, 0.01f);
}

// The expected stick is its direction times (length - deadZone) / (1 - deadZone), so the output
// starts from 0 at the edge of the zone and still reaches 1 at a full push.
struct DeadzoneCase {
    Vector2 stick;
    float deadZone;
    Vector2 expected;
};

TEST(AimDeadzone, ShortSticksReadZeroLongerOnesAreRescaledKeepingTheirDirection) {
    // For {0.3, 0.4} with a zone of 0.2 the length is 0.5, so the scale is 0.3 / 0.8 = 0.375 along
    // {0.6, 0.8}. {0.005, 0.005} has a length of about 0.007, inside its zone of 0.01. The last
    // two rows are the ones where the formula would divide by zero.
    const DeadzoneCase cases[] = {
        {{0.5f, 0}, 0.01f, {0.49f / 0.99f, 0}},
        {{0.005f, 0.005f}, 0.01f, {0, 0}},
        {{0, -1}, 0.01f, {0, -1}},
        {{0.6f, 0.8f}, 0.2f, {0.6f, 0.8f}},  // length 1 stays 1
        {{0.3f, 0.4f}, 0.2f, {0.6f * 0.375f, 0.8f * 0.375f}},
        {{0, 0}, 0, {0, 0}},
        {{0.5f, 0}, 1, {0, 0}},  // a dead zone of the whole range leaves nothing
    };
    for (const DeadzoneCase& c : cases) {
        const Vector2 out = InputControl::ApplyDeadzone(c.stick, c.deadZone);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y << " dz " << c.deadZone;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y << " dz " << c.deadZone;
    }
}

TEST_F(AimLookTest, ThePadPressesOnlyInTheFirstFrameOfAPushAndZeroClearsBoth) {
    Start();
    engine.input.SetAxis("Xbox Dpad X", 1);
    Frame();
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_TRUE(input->xboxDpadRightPress);
    Frame();
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_FALSE(input->xboxDpadRightPress);
    engine.input.SetAxis("Xbox Dpad X", 0);
    Frame();
    EXPECT_FALSE(input->xboxDpadRightHold);
    // The remembered push has to drop together with the hold, since the next push counts as new
    // only after the axis has been back at zero.
    EXPECT_FALSE(input->xbdpRstate);
    engine.input.SetAxis("Xbox Dpad X", 1);
    Frame();
    EXPECT_TRUE(input->xboxDpadRightPress) << "a new push presses again";
}

// ---- angles ----

struct ClampCase {
    // Angles are in degrees; min and max are applied to the remainder, not to the angle as given.
    float angle, min, max, expected;
};

TEST(AimClampAngle, TheRemainderOfAFullTurnKeepsItsSignThenTheLimitsHold) {
    // The order shows in {725, -25, 85}: the remainder is 725 - 720 = 5, which lies within the
    // limits, while limiting first would give 85. The sign stays as well, so -400 becomes -40 and
    // not 320.
    const ClampCase cases[] = {
        {370, -360, 360, 10}, {50, -40, 40, 40},      {725, -25, 85, 5},  {-400, -360, 360, -40},
        {-50, -40, 40, -40},  {-370, -360, 360, -10}, {360, -360, 360, 0}, {20, -85, 85, 20},
    };
    for (const ClampCase& c : cases) {
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        // The look and the camera control each have a ClampAngle of their own. Running one table
        // over both keeps them in step if either is changed.
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

// ---- drag-look ----

struct DragCase {
    // One drag and the turn it must cause. The slider's value sets the zoomed divisor, from 5 at 0
    // to 50 at 1.
    const char* name;
    bool zoomed;
    float slider;  // -1: the slider never moved
    Vector2 drag;
    float yaw, pitch;
};

TEST_F(AimLookTest, DragLookTurnsByPixelsOverTheDragOfTheZoomState) {
    Start();
    // The turn is pixels divided by the drag: 100 / 5 = 20 degrees unzoomed and 100 / 50 = 2 at
    // full zoom. Half way the drag is 27.5, so 55 pixels turn 2 degrees. An upward drag lowers the
    // pitch, hence the negative values.
    const DragCase cases[] = {
        {"unzoomed", false, -1, {100, 0}, 20, 0},
        {"unzoomed, upwards", false, -1, {0, 100}, 0, -20},
        {"zoomed at the scene's drag", true, -1, {100, 0}, 2, 0},
        {"zoomed, slider at the top", true, 1, {100, 0}, 2, 0},
        {"zoomed, slider at the bottom", true, 0, {100, 0}, 20, 0},
        {"zoomed, slider half way", true, 0.5f, {-55, 55}, -2, -2},
    };
    for (const DragCase& c : cases) {
        // The cases share one rig, so the angles and the zoomed drag are put back first. Otherwise
        // a case would add to the last turn or inherit the drag left by the slider.
        look->rotationX = look->rotationY = 0;
        drag->ZoomedTouchDrag = drag->defaultZoomedTouchDrag;
        controller->zoomed = c.zoomed;
        if (c.slider >= 0) drag->updateTouchDragWithSlider(c.slider);
        DragBy(c.drag);
        EXPECT_NEAR(look->rotationX, c.yaw, 1e-4f) << c.name;
        EXPECT_NEAR(look->rotationY, c.pitch, 1e-4f) << c.name;
    }
}

TEST_F(AimLookTest, TheLookKnowsWhileADragIsMoving) {
    Start();
    VardoFPSTouchesHandler::onTouchBeginEvent.Raise({10, 10});
    // A finger that is down but has not moved yet does not count as a drag.
    EXPECT_FALSE(look->isTouchMoved);
    VardoFPSTouchesHandler::onTouchMovEvent.Raise({20, 10});
    EXPECT_TRUE(look->isTouchMoved);
    VardoFPSTouchesHandler::onTouchEndEvent.Raise({20, 10});
    EXPECT_FALSE(look->isTouchMoved);

    lookObject->SetActive(false);  // the drag-look listens on, the look does not
    // Cleared by hand so that the last check depends on the next event alone.
    look->isTouchMoved = false;
    VardoFPSTouchesHandler::onTouchMovEvent.Raise({30, 10});
    EXPECT_FALSE(look->isTouchMoved);
}

// ---- the look ----

TEST_F(AimLookTest, TheLookIsHeldAtTheCurrentLevelsLimits) {
    auto* hub = GameObject::Create("Hub")->AddComponent<TestLevelHost>();
    auto* level = GameObject::Create("Level")->AddComponent<LevelScript>();
    level->minCamRot = {-40, -10};
    level->maxCamRot = {40, 30};
    hub->level = level;
    hub->Register();
    Start();
    EXPECT_EQ(look->minimumX, -40);
    EXPECT_EQ(look->maximumY, 30);

    look->rotationX = 50;
    look->rotationY = 370;
    Frame();
    EXPECT_EQ(look->rotationX, 40);
    EXPECT_EQ(look->rotationY, 10) << "370 is 10 before the limits";
    EXPECT_EQ(look->inputY, 10);
}

// Not in the fixture: each run makes an engine of its own, and only one engine exists at a time.
TEST(AimLookClockTest, AtASlowTimeScaleTheLookStillFollowsAtRealTimeSpeed) {
    // The same 10 frames of real time at time scale 1 and at 0.08 leave the same angle to go.
    float remaining[2] = {};
    const float scales[2] = {1, 0.08f};
    for (int run = 0; run < 2; ++run) {
        Engine own;  // a fresh clock, so the smoothed frame step starts at this run's scale
        GameObject* object = GameObject::Create("Look");
        object->SetActive(false);
        auto* turning = object->AddComponent<SmoothMouseLook>();
        object->SetActive(true);
        Time::SetTimeScale(scales[run]);
        own.RunFrame(1.0 / 60);
        turning->rotationX = 60;
        for (int i = 0; i < 10; ++i) own.RunFrame(1.0 / 60);
        remaining[run] = Quaternions::Angle(object->transform().rotation(), turning->TargetRotation());
        Time::SetTimeScale(1);
    }
    EXPECT_GT(remaining[0], 0.01f) << "still on its way";
    EXPECT_LT(remaining[0], 60);
    EXPECT_NEAR(remaining[1], remaining[0], 0.05f);
}

TEST_F(AimLookTest, TheLookStandsStillWhileTheGameIsPaused) {
    Start();
    const Quaternion before = lookObject->transform().rotation();
    look->rotationX = 30;
    Time::SetTimeScale(0);
    Frame();
    // Compared exactly, without a tolerance, because even a tiny easing step would count as
    // movement while paused.
    EXPECT_EQ(lookObject->transform().rotation(), before);
}

TEST_F(AimLookTest, AimingTurnsTheViewAtOnceSoTheScreenCentreRestsOnThePoint) {
    // The rig is turned before the start so that world directions and the look's local angles
    // differ by 30 degrees. Aiming that ignored the parent's rotation would miss.
    rig->transform().SetEulerAngles({0, 30, 0});
    Start();
    const DriverHooks::Aim* aim = DriverHooks::Current().aim();
    ASSERT_NE(aim, nullptr);
    // Taken once for the three points: the camera sits at the look's own origin, so turning the
    // look does not move the eye.
    const Vector3 eye = cameraObject->transform().position();
    // One point ahead and to the right, one to the left and below, and one straight down -Z that
    // needs a large turn.
    const Vector3 points[] = {eye + Vector3{10, 2, 40}, eye + Vector3{-30, -5, 5}, eye + Vector3{0, 0, -20}};
    for (const Vector3& point : points) {
        (*aim)(point);
        const Vector3 onScreen = Camera::main()->WorldToViewportPoint(point);
        EXPECT_NEAR(onScreen.x, 0.5f, 1e-3f);
        EXPECT_NEAR(onScreen.y, 0.5f, 1e-3f);
        // A point directly behind the camera can also project onto the centre, so the depth must
        // be positive too.
        EXPECT_GT(onScreen.z, 0);
        Frame();
        // A further frame must not ease the view back towards an older target, so aiming has to
        // set the target along with the rotation.
        EXPECT_NEAR(Camera::main()->WorldToViewportPoint(point).x, 0.5f, 1e-2f) << "and stays there";
    }
    lookObject->SetActive(false);
    // The hook is there only while the look is enabled, so a caller must ask for it again and not
    // keep the pointer.
    EXPECT_EQ(DriverHooks::Current().aim(), nullptr);
}

} // namespace

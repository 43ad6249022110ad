// The zoom slider: a vertical drag on its touch surface moves the handle along the track and
// becomes a zoom value with its magnification text; the weapon's zoom companion turns the value into
// the scope's field of view, the overlay and the drag-look's speed.
#include <string>
#include <vector>

#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/RectTransform.h"
#include "Support/TestLevelHost.h"
#include "Weapons/InputControl.h"
#include "Weapons/SliderController.h"
#include "Weapons/TouchScriptNavy.h"
#include "Weapons/TouchesHandler.h"
#include "Weapons/VardoFPSTouchesHandler.h"
#include "Weapons/WeaponBehavior.h"
#include "Weapons/WeaponBehaviourExtention.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using QuillCustomeSlider::SliderController;
using QuillCustomeSlider::TouchesHandler;

// The zoom value is the distance dragged over the track's height: 4 pixels are 0.01 and 200 are
// 0.5. The handle itself can rise only to 400 - 40 = 360 before its upper edge meets the top.
constexpr float trackHeight = 400;
constexpr float handleHeight = 40;

// The component is added here, so call it once for an object. With equal anchors the size is the
// rectangle's own; with anchors spread from {0, 0} to {1, 1} a size of zero fills the parent.
RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// ---- the magnification text ----

struct XFactorCase {
    float value;
    int maximum;
    int shown;
};

TEST(AimXFactor, TheTextIsTheCeilingOfValueTimesMaximumKeptBetweenOneAndTheMaximum) {
    // 0.125 x 8 is exactly 1 and stays 1, while 0.13 x 8 = 1.04 already shows 2. Zero would round
    // to 0 and is raised to 1. The rows with 13 and 9 round 6.5 up to 7 and 4.5 up to 5.
    const XFactorCase cases[] = {
        {0, 8, 1},    {0.01f, 8, 1}, {0.125f, 8, 1}, {0.13f, 8, 2}, {0.5f, 8, 4},
        {0.99f, 8, 8}, {1, 8, 8},    {1, 13, 13},    {0.5f, 13, 7}, {0.5f, 9, 5},
    };
    for (const XFactorCase& c : cases)
        EXPECT_EQ(SliderController::XFactorFor(c.value, c.maximum), c.shown) << c.value << " of " << c.maximum;
}

// ---- the slider on a canvas ----

class AimSliderTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* sliderObject = nullptr;
    GameObject* tick = nullptr;
    SliderController* slider = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
    std::vector<std::string> texts;
    std::vector<bool> backgrounds;
    int tops = 0;
    // The slider's events are static and the listeners capture this fixture, so the connections
    // must end with it. Being declared last they are destroyed first, before the lists the
    // listeners write to.
    ScopedConnection valueSeen, textSeen, backgroundSeen, topSeen;

    void SetUp() override {
        // The layout is in screen pixels, so a fixed size keeps the positions and drag lengths
        // below predictable. TearDown puts the default size back because the screen is shared by
        // the tests.
        Screen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        tick = GameObject::Create("Tick");
        tick->SetActive(false);  // a template: only its copies play

        sliderObject = GameObject::Create("ZoomSlider", &canvas->transform());
        // Inactive until the handle, track and tick are assigned, because the slider uses them as
        // soon as it starts.
        sliderObject->SetActive(false);
        // Anchored to the middle of the right edge and 40 pixels in from it: on a 1280 x 720
        // screen it spans x 1180 to 1240 and y 160 to 560.
        Place(sliderObject, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {60, trackHeight});
        GameObject* track = GameObject::Create("Track", &sliderObject->transform());
        // Stretched over the whole slider, so the touch surface is also 400 pixels high.
        RectTransform* trackRect = Place(track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        track->AddComponent<TouchesHandler>();
        GameObject* knob = GameObject::Create("Handle", &track->transform());
        // Placed 120 pixels up on purpose, so the start test can tell that the slider itself
        // brings the handle down to 0.
        handle = Place(knob, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {60, handleHeight});
        slider = sliderObject->AddComponent<SliderController>();
        slider->handleRT = handle;
        slider->handleLeverRT = trackRect;
        slider->tickSoundObject = tick;

        // The listeners are connected before the slider is activated, or the first "1X" it sends
        // while starting would be missed.
        valueSeen = {SliderController::onSliderValueChange,
                     SliderController::onSliderValueChange.Add([this](float v) { values.push_back(v); })};
        textSeen = {SliderController::OnUpdateXFactor,
                    SliderController::OnUpdateXFactor.Add([this](std::string s) { texts.push_back(s); })};
        backgroundSeen = {SliderController::OnSetZoomBG,
                          SliderController::OnSetZoomBG.Add([this](bool on) { backgrounds.push_back(on); })};
        topSeen = {SliderController::OnTutorialSliderDelegate,
                   SliderController::OnTutorialSliderDelegate.Add([this] { ++tops; })};
        sliderObject->SetActive(true);
        Frame();  // the slider starts
    }
    void TearDown() override { Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight); }

    void Frame() { engine.RunFrame(1.0 / 60); }
    /// A finger goes down on element, moves up by each of the steps in turn, and comes up.
    void Drag(GameObject* element, std::vector<float> steps, Vector2 at = {0, 0}) {
        PointerEventData data;
        // {0, 0} stands for the middle of the element, so a press at the very corner of the screen
        // cannot be asked for with this helper.
        if (at == Vector2{0, 0}) at = element->GetComponent<RectTransform>()->ScreenRect().Center();
        PointerDispatcher::Press(element, at, data);
        // The steps add up and go out as separate moves, so the slider handles each position in
        // between and not just the last one.
        for (float step : steps) {
            at.y += step;
            PointerDispatcher::Move(at, data);
        }
        PointerDispatcher::Release(element, data);
    }
    // The finger has to land on the child that carries the TouchesHandler, not on the slider
    // object itself.
    GameObject* Surface() const { return &sliderObject->transform().Find("Track")->gameObject(); }
    // Copies made from the template have "(Clone)" added to their name, so the count leaves the
    // template out.
    int TickCopies() const {
        int copies = 0;
        for (GameObject* object : GameObject::AllObjects(true))
            if (object->name() == "Tick(Clone)") ++copies;
        return copies;
    }
};

TEST_F(AimSliderTest, StartsAtTheBottomShowingOneXWithOneTick) {
    EXPECT_EQ(handle->anchoredPosition.y, 0) << "the handle moves to the bottom when the slider starts";
    EXPECT_EQ(slider->maxYRect, trackHeight);
    EXPECT_EQ(slider->sliderValue, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"1X"});
    // Going from no text to 1X counts as a change, so the counts in the next test include this
    // first tick.
    EXPECT_EQ(TickCopies(), 1);
}

TEST_F(AimSliderTest, DraggingUpZoomsAndTheTickSoundsOnlyWhenTheShownNumberChanges) {
    Drag(Surface(), {4});  // 0.01
    EXPECT_FLOAT_EQ(slider->sliderValue, 0.01f);
    EXPECT_EQ(texts.back(), "1X");
    EXPECT_EQ(TickCopies(), 1) << "still 1X: no new tick";

    // A new drag goes on from where the last one ended: 4 + 48 = 52 pixels, 52 / 400 = 0.13, and
    // 0.13 x 8 = 1.04 rounds up to 2.
    Drag(Surface(), {48});  // 0.13
    EXPECT_FLOAT_EQ(slider->sliderValue, 0.13f);
    EXPECT_EQ(texts.back(), "2X");
    EXPECT_EQ(TickCopies(), 2);

    Drag(Surface(), {10, 40, 10});  // 0.155 (2X), 0.255 (3X), 0.28 (3X)
    EXPECT_FLOAT_EQ(slider->sliderValue, 0.28f);
    EXPECT_EQ(texts.back(), "3X");
    // Three moves but one new tick: only the step from 2X to 3X changes the number shown.
    EXPECT_EQ(TickCopies(), 3);
    // One value for each move so far, 1 + 1 + 3. The start raises the text but no value.
    EXPECT_EQ(values.size(), 5u);
    EXPECT_FLOAT_EQ(values.back(), 0.28f);
    EXPECT_TRUE(backgrounds.back());
    EXPECT_EQ(tops, 0);
}

TEST_F(AimSliderTest, DraggingPastTheTopPinsTheHandleAndReadsExactlyOne) {
    Drag(Surface(), {300, 300});  // 0.75, then past the top
    // The handle stops at 360, which is 0.9 of the track, yet the value has to read 1. At the top
    // the value is therefore not simply the handle's position over the height.
    EXPECT_EQ(handle->anchoredPosition.y, trackHeight - handleHeight);
    EXPECT_EQ(slider->sliderValue, 1);
    EXPECT_EQ(texts.back(), "8X");
    EXPECT_EQ(tops, 1);

    // Goes far past the bottom, so the lower end has to stop at 0 and not turn negative.
    Drag(Surface(), {-1000});
    EXPECT_EQ(handle->anchoredPosition.y, 0);
    EXPECT_EQ(slider->sliderValue, 0);
    EXPECT_FALSE(backgrounds.back());
    EXPECT_EQ(texts.back(), "1X");
}

TEST_F(AimSliderTest, ADragThatStartsOffTheSurfaceLeavesTheSliderAlone) {
    GameObject* elsewhere = GameObject::Create("Elsewhere", &canvas->transform());
    Place(elsewhere, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    elsewhere->AddComponent<VardoFPSTouchesHandler>();  // the drag area beside the slider
    // 100 pixels would read 0.25 if the slider reacted to a drag that began elsewhere.
    Drag(elsewhere, {100});
    EXPECT_EQ(slider->sliderValue, 0);
    // No event at all, which is stricter than a value that merely stays at 0.
    EXPECT_TRUE(values.empty());
}

TEST_F(AimSliderTest, TheMaximumShownFollowsTheWeaponNumberSetOnTheSlider) {
    // Changed after the slider has started, so the maximum must be read when the text is made: 0.5
    // x 13 = 6.5 shows as 7.
    slider->sliderXFactorValue = 13;
    Drag(Surface(), {200});
    EXPECT_EQ(texts.back(), "7X");
}

TEST_F(AimSliderTest, TellsTheDriverItsValueTravelAndSurfaceWhileEnabled) {
    const DriverHooks::ZoomSlider* hook = DriverHooks::Current().zoomSlider();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->travelPixels(), trackHeight);
    EXPECT_EQ(hook->dragTarget(), Surface());
    // The hook gives a driver enough to reach a chosen value: value x travel is the length of the
    // drag, here 0.5 x 400 = 200 pixels.
    Drag(hook->dragTarget(), {0.5f * hook->travelPixels()});
    EXPECT_FLOAT_EQ(hook->value(), 0.5f);
    EXPECT_EQ(texts.back(), "4X");

    sliderObject->SetActive(false);
    EXPECT_EQ(DriverHooks::Current().zoomSlider(), nullptr);
}

// ---- the zoom companion on the weapon ----

class AimZoomCompanionTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* player = GameObject::Create("Player", &rig->transform());
    GameObject* look = GameObject::Create("Look", &rig->transform());
    GameObject* camera = GameObject::Create("Camera", &look->transform());
    GameObject* weaponCamera = GameObject::Create("WeaponCamera", &camera->transform());
    // The overlay and the joystick lie outside the rig, so their own active flags are not affected
    // by switching the rig on.
    GameObject* overlay = GameObject::Create("Scope");
    GameObject* joystick = GameObject::Create("Joystick");
    GameObject* weaponObject = nullptr;
    PlayerController* controller = nullptr;
    InputControl* input = nullptr;
    TouchScriptNavy* drag = nullptr;
    WeaponBehavior* weapon = nullptr;
    WeaponBehaviourExtention* companion = nullptr;

    void SetUp() override {
        // The companion is wired fully before it wakes, because it works out its unzoomed field of
        // view from the iron sights when the rig becomes active.
        rig->SetActive(false);
        player->SetTag("Player");
        controller = player->AddComponent<PlayerController>();
        controller->weaponCamera = weaponCamera;
        input = player->AddComponent<InputControl>();
        drag = look->AddComponent<TouchScriptNavy>();
        camera->AddComponent<IronSights>()->defaultFov = 60;
        weaponObject = GameObject::Create("Rifle", &camera->transform());
        weapon = weaponObject->AddComponent<WeaponBehavior>();
        companion = weaponObject->AddComponent<WeaponBehaviourExtention>();
        // The field of view at full zoom, in degrees. It is the lower end of the range that the
        // slider runs through.
        companion->zoomFOVUPGArr = {5};
        companion->zoomScopeImage = overlay;
        overlay->SetActive(false);
        rig->SetActive(true);
        Frame();
    }
    // The chapter number is static, and the joystick test sets it to 1.
    void TearDown() override { SessionManager::currentChapterNumber = 0; }
    void Frame() { engine.RunFrame(1.0 / 60); }
    // Raises the slider's event directly, so the companion is tested without a canvas or a slider.
    void Slide(float value) { SliderController::onSliderValueChange.Raise(value); }
};

TEST_F(AimZoomCompanionTest, TheFieldOfViewRunsFromJustAboveZeroZoomToTheFullZoomValue) {
    EXPECT_EQ(companion->defaultZoom, 45) << "the iron sights' 60 less 15";
    EXPECT_EQ(weapon->zoomFOV, 45);
    // 45 - 5, the whole range that the slider covers. The field of view is then 45 - value x 40,
    // so 0.5 gives 25 and 1 gives 5.
    EXPECT_EQ(companion->zoomDiff, 40);

    Slide(0.5f);
    EXPECT_EQ(weapon->zoomFOV, 25);
    EXPECT_TRUE(companion->isZoom);
    EXPECT_TRUE(input->zooming_now);
    // 5 + 0.5 x (50 - 5) = 27.5, so turning gets slower as the view gets narrower.
    EXPECT_FLOAT_EQ(drag->ZoomedTouchDrag, 27.5f) << "half way from the unzoomed 5 to the full 50";
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(weaponCamera->activeSelf());
    Slide(1);
    EXPECT_EQ(weapon->zoomFOV, 5);
    EXPECT_FLOAT_EQ(drag->ZoomedTouchDrag, 50);

    // Exactly zero means not zoomed: the overlay goes and the weapon camera returns. Any value
    // above it tried here counts as zoomed.
    Slide(0);
    EXPECT_FALSE(companion->isZoom);
    EXPECT_FALSE(input->zooming_now);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(weaponCamera->activeSelf());
}

TEST_F(AimZoomCompanionTest, AReloadWhileZoomedSwapsTheOverlayForTheWeaponCameraAndBack) {
    Slide(0.4f);
    WeaponBehavior::onReloadingWeapon.Raise(true);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(weaponCamera->activeSelf());
    WeaponBehavior::onReloadingWeapon.Raise(false);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(weaponCamera->activeSelf());

    WeaponBehavior::onReloadingWeapon.Raise(true);
    Slide(0);  // the zoom let go of during the reload
    // The end of a reload has to look at the zoom as it is now. Restoring what was shown when the
    // reload began would bring the overlay back over an unzoomed view.
    WeaponBehavior::onReloadingWeapon.Raise(false);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(weaponCamera->activeSelf()) << "the weapon camera stays shown";
}

TEST_F(AimZoomCompanionTest, WithoutAnOverlayTheWeaponCameraIsLeftAsItIs) {
    companion->zoomScopeImage = nullptr;
    // Hidden beforehand, so if the zoom, the reload or the return to zero switched it on, the last
    // check would notice.
    weaponCamera->SetActive(false);
    Slide(0.5f);
    WeaponBehavior::onReloadingWeapon.Raise(true);
    Slide(0);
    EXPECT_FALSE(weaponCamera->activeSelf());
}

TEST_F(AimZoomCompanionTest, TheJoystickShowsOnlyAtZeroZoomExceptInChapterOne) {
    auto* hub = GameObject::Create("Hub")->AddComponent<TestLevelHost>();
    hub->joystick = joystick;
    hub->Register();

    Slide(0.3f);
    EXPECT_FALSE(joystick->activeSelf());
    Slide(0);
    EXPECT_TRUE(joystick->activeSelf());

    SessionManager::currentChapterNumber = 1;
    Slide(0.3f);
    EXPECT_TRUE(joystick->activeSelf());
}

} // namespace

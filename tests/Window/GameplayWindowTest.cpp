// A level in the real window, played with the mouse and the keyboard as the desktop delivers them:
// a drag on the view turns it, the wheel moves the zoom slider, Space fires a bullet and R reloads.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/ScreenElement.h"
#include "Weapons/SliderController.h"
#include "Weapons/SmoothMouseLook.h"
#include "Platform/Core/Preferences.h"
#include "Weapons/DesktopLook.h"
#include "Weapons/WeaponBehavior.h"
#include "Weapons/WeaponBehaviourExtention.h"
#include "Window/WindowFixture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace Platform;

class GameplayWindowTest : public WindowTesting::WindowFixture {
protected:
    static void Tap(SDL_Keycode key) {
        Push(Key(SDL_KEYDOWN, key));
    }
    /// Starts the first deer hunt and waits until the rifle can fire and reload.
    void StartFirstLevel() {
        GeneratedContent::RegisterAll();
        SessionManager::SetInitialValues();
        SessionManager::isFirstLaunch = false;
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        Frame();
        Frame();
        GameObject* start = Find("/ObjectiveScreen/Panel/StartButton");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Platform::Button>()->Press();
        Run(2.5);
    }
};

TEST_F(GameplayWindowTest, TheMouseLooksAndZoomsAndTheKeysFireAndReload) {
    if (ranElsewhere) return;
    StartFirstLevel();
    WeaponBehavior* weapon = WeaponBehavior::instance;
    ASSERT_NE(weapon, nullptr);
    auto* look = Find("/qorvanFPSMain/Look")->GetComponent<SmoothMouseLook>();
    auto* slider = Find("/Hud/ZoomSliderHolder/ZoomSlider")->GetComponent<QuillCustomeSlider::SliderController>();
    ASSERT_TRUE(look && slider);

    // A drag across the middle of the view turns it.
    const float yaw = look->rotationX;
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    for (int step = 1; step <= 10; ++step) {
        Push(Motion(640 + 10 * step, 360, 10, 0, SDL_BUTTON_LMASK));
        Frame();
    }
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 740, 360));
    Run(0.5);
    EXPECT_GT(look->rotationX, yaw + 1) << "dragging right turns the view right";

    // Three wheel steps up move the zoom slider up.
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 3;
    wheel.wheel.preciseY = 3;
    Push(wheel);
    Run(0.5);
    EXPECT_GT(slider->sliderValue, 0.2f);

    // Space fires one bullet; R reloads it.
    const int before = weapon->bulletsLeft;
    Tap(SDLK_SPACE);
    Frame();
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    Run(1.5);
    EXPECT_EQ(weapon->bulletsLeft, before - 1);
    Tap(SDLK_r);
    Frame();
    Push(Key(SDL_KEYUP, SDLK_r));
    Run(4);
    EXPECT_EQ(weapon->bulletsLeft, before);
}

} // namespace

namespace {

TEST_F(GameplayWindowTest, AQuickTapOfReloadOrFireBetweenTwoFramesCounts) {
    if (ranElsewhere) return;
    StartFirstLevel();
    WeaponBehavior* weapon = WeaponBehavior::instance;
    ASSERT_NE(weapon, nullptr);
    const int full = weapon->bulletsLeft;
    ASSERT_GT(full, 1) << "the first rifle holds more than one bullet, so only R refills it";

    // Pressed and released between two frames: each tap still counts once.
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    Run(1.5);
    ASSERT_EQ(weapon->bulletsLeft, full - 1) << "a quick tap of Space fires";
    Push(Key(SDL_KEYDOWN, SDLK_r));
    Push(Key(SDL_KEYUP, SDLK_r));
    Run(4);
    EXPECT_EQ(weapon->bulletsLeft, full) << "a quick tap of R reloads";
}

} // namespace

namespace {

/// The centre of an interface element in window pixels (top-down, as the desktop gives them).
SDL_Point WindowPointOf(Platform::GameObject& element) {
    for (const auto& component : element.components())
        if (const auto* screen = dynamic_cast<const Platform::ScreenElement*>(component.get())) {
            const Platform::Vector2 centre = screen->ScreenRect().Center();
            return {static_cast<int>(centre.x), Platform::Screen::height() - static_cast<int>(centre.y)};
        }
    return {0, 0};
}

TEST_F(GameplayWindowTest, HoldingTheZoomButtonWithTheMouseNarrowsTheViewUntilReleased) {
    if (ranElsewhere) return;
    StartFirstLevel();
    GameObject* button = Find("/Hud/ZoomButton");
    GameObject* camera = Find("/qorvanFPSMain/Look/MainCamera");
    ASSERT_TRUE(button && camera);
    auto* view = camera->GetComponent<Platform::Camera>();
    const float wide = view->fieldOfView;
    const SDL_Point at = WindowPointOf(*button);
    ASSERT_EQ(Platform::InterfaceInput::Current().Raycast(
                  {static_cast<float>(at.x), static_cast<float>(Platform::Screen::height() - at.y)}),
              button) << "a click there reaches the zoom button";

    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, at.x, at.y));
    Run(1);
    auto* zoom = WeaponBehavior::instance->gameObject().GetComponent<WeaponBehaviourExtention>();
    ASSERT_TRUE(zoom && zoom->zoomScopeImage);
    EXPECT_LT(view->fieldOfView, wide - 10) << "held, the view narrows";
    EXPECT_TRUE(zoom->zoomScopeImage->activeSelf()) << "held, the narrowed view shows through the scope";
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, at.x, at.y));
    Run(1);
    EXPECT_NEAR(view->fieldOfView, wide, 0.5f) << "released, it widens again";
    EXPECT_FALSE(zoom->zoomScopeImage->activeSelf());
}

} // namespace

namespace {

TEST_F(GameplayWindowTest, InPlayThePointerIsHeldForTheMouseLookAndTheRightButtonScopes) {
    if (ranElsewhere) return;
    window->SetPointerCaptureAllowed(true);  // as the game's own window does
    StartFirstLevel();
    auto* look = Find("/qorvanFPSMain/Look")->GetComponent<SmoothMouseLook>();
    auto* slider = Find("/Hud/ZoomSliderHolder/ZoomSlider")->GetComponent<QuillCustomeSlider::SliderController>();
    auto* view = Find("/qorvanFPSMain/Look/MainCamera")->GetComponent<Platform::Camera>();
    ASSERT_TRUE(look && slider && view);
    EXPECT_TRUE(window->pointerCaptured()) << "held during play";

    // Without a button, the mouse turns the view: 20 px right, 10 px up at 1X.
    const float yaw = look->rotationX, pitch = look->rotationY;
    const float perPixel = DesktopLook::DegreesPerPixel(view->fieldOfView, 0, 1, 1);
    Push(Motion(640, 360, 20, -10, 0));
    Frame();
    EXPECT_NEAR(look->rotationX - yaw, 20 * perPixel, 1e-3f);
    EXPECT_NEAR(look->rotationY - pitch, -10 * perPixel, 1e-3f) << "up looks up";

    // The right button scopes in to full zoom, where a pixel turns the view far less, and out again.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 360));
    Frame();
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 640, 360));
    Run(1);
    EXPECT_FLOAT_EQ(slider->sliderValue, 1);
    const float zoomedYaw = look->rotationX;
    Push(Motion(640, 360, 20, 0, 0));
    Frame();
    EXPECT_LT(look->rotationX - zoomedYaw, 20 * perPixel / 4) << "at full zoom the look is finer";
    EXPECT_GT(look->rotationX - zoomedYaw, 0);

    // Inverted, up looks down.
    Platform::Preferences::SetInt(DesktopLook::invertKey, 1);
    const float zoomedPitch = look->rotationY;
    Push(Motion(640, 360, 0, -10, 0));
    Frame();
    EXPECT_GT(look->rotationY, zoomedPitch);
    Platform::Preferences::SetInt(DesktopLook::invertKey, 0);

    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 360));
    Frame();
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 640, 360));
    Run(1);
    EXPECT_FLOAT_EQ(slider->sliderValue, 0);

    // Esc pauses and lets the pointer go.
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Frame();
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Find("/PauseScreen")->activeSelf());
    EXPECT_FALSE(window->pointerCaptured()) << "released on the pause screen";
}

} // namespace

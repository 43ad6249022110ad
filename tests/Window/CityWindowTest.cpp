// The city chapter in the real window, played as a player plays it, with the events the desktop
// delivers: mouse clicks through the menu to the first city card and its objective screen, the
// mouse turning the view onto the marked criminal, the right button scoping in, and Space firing.
// His death rides the bullet in and completes the level; NEXT brings the second card back, and
// its rifle question is answered with a click.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/ScreenElement.h"
#include "Targets/CharacterBehaviour.h"
#include "Weapons/DesktopLook.h"
#include "Weapons/SliderController.h"
#include "Weapons/WeaponBehavior.h"
#include "Window/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace {

using namespace Platform;

class CityWindowTest : public WindowTesting::WindowFixture {
protected:
    /// Frames until the object exists and is active, for at most the given seconds.
    GameObject* WaitFor(std::string_view path, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (GameObject* object = Find(path); object && object->activeInHierarchy()) return object;
            Frame();
        }
        return nullptr;
    }
    /// A left click at the centre of an interface element, in window pixels.
    void ClickOn(std::string_view path) {
        GameObject* element = WaitFor(path, 10);
        ASSERT_TRUE(element) << path << " never showed";
        for (const auto& component : element->components())
            if (const auto* screen = dynamic_cast<const ScreenElement*>(component.get())) {
                const Vector2 centre = screen->ScreenRect().Center();
                const int x = static_cast<int>(centre.x), y = Screen::height() - static_cast<int>(centre.y);
                Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
                Frame();
                Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
                Run(0.3);
                return;
            }
        FAIL() << path << " has no rectangle on the screen";
    }
    /// Moves the mouse, a few corrections at a time, until the centre of the view rests on the
    /// object's collider, as a player steadies the crosshair on a target.
    bool TurnOnto(GameObject& target) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Camera* camera = Camera::main();
            if (!camera) return false;
            const Transform& view = camera->transform();
            RaycastHit hit;
            if (Physics::Raycast(view.position(), view.forward(), hit, 1000) && hit.collider &&
                &hit.collider->gameObject() == &target)
                return true;
            const Vector3 local = view.InverseTransformDirection(target.transform().position() - view.position());
            const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            const float pitch = std::atan2(local.y, std::hypot(local.x, local.z)) * Mathf::Rad2Deg;
            const float perPixel = DesktopLook::DegreesPerPixel(camera->fieldOfView, 1, 1, 1);
            Push(Motion(640, 360, static_cast<int>(std::lround(yaw / perPixel)),
                        static_cast<int>(std::lround(-pitch / perPixel)), 0));
            Run(0.25);  // the look eases onto the new aim
        }
        return false;
    }
};

TEST_F(CityWindowTest, TheFirstCityLevelIsPlayedFromItsMenuCardWithTheMouseAndKeys) {
    if (ranElsewhere) return;
    window->SetPointerCaptureAllowed(true);  // as the game's own window does
    GeneratedContent::RegisterAll();
    SessionManager::SetInitialValues();
    SessionManager::isFirstLaunch = false;
    ASSERT_TRUE(SceneManager::LoadScene("MenuScene"));
    // A fresh install's first visit: the day's bonus is taken first.
    ASSERT_TRUE(WaitFor("/DailyBonus/Panel", 5));
    ClickOn("/DailyBonus/Panel/Window/Cards/Day1");
    Run(1.5);

    ClickOn("/MenuCanvas/MainMenu/Play");
    ClickOn("/MenuCanvas/ModeSelection/Mode4");
    ASSERT_TRUE(WaitFor("/MenuCanvas/LevelSelection/Lists/Chapter4", 5));
    ClickOn("/MenuCanvas/LevelSelection/Lists/Chapter4/Cards/Card1");
    GameObject* start = WaitFor("/ObjectiveScreen/Panel/StartButton", 30);
    ASSERT_TRUE(start) << "the card opens its level's objective screen";
    EXPECT_EQ(SessionManager::currentChapterNumber, 4);
    EXPECT_EQ(SessionManager::currentLevelNumber, 0);
    Run(1.5);  // the screen settles in
    // Nothing was answered yet on this install: the ads consent question comes up over it.
    if (GameObject* consent = Find("/ConsentScript/Dialog"); consent && consent->activeInHierarchy())
        ClickOn("/ConsentScript/Dialog/Panel/No");
    ClickOn("/ObjectiveScreen/Panel/StartButton");
    Run(2.5);
    ASSERT_TRUE(Find("/Hud")->activeInHierarchy()) << "the start button starts play";
    EXPECT_TRUE(window->pointerCaptured()) << "and the pointer is held for the mouse look";
    ASSERT_TRUE(Find("/Levels/City1") && Find("/Levels/City1")->activeInHierarchy()) << "the card's level, City1, plays";

    GameObject* criminal = Find("/Levels/City1/Criminal");
    GameObject* body = Find("/Levels/City1/Criminal/Body");
    ASSERT_TRUE(criminal && body && WeaponBehavior::instance);
    auto* behaviour = criminal->GetComponent<CharacterBehaviour>();
    // A steady rifle, and the criminal held still: the mouse does not lead a walker.
    WeaponBehavior::instance->shotSpread = 0;
    WeaponBehavior::instance->shotSpreadAmt = 0;
    criminal->GetComponent<PathMover>()->Pause();

    // The right button scopes in; the mouse brings the crosshair onto his chest.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 360));
    Frame();
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 640, 360));
    Run(1);
    EXPECT_FLOAT_EQ(Find("/Hud/ZoomSliderHolder/ZoomSlider")->GetComponent<QuillCustomeSlider::SliderController>()->sliderValue, 1);
    ASSERT_TRUE(TurnOnto(*body)) << "the mouse turns the view onto the criminal";

    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Frame();
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    // The bullet flies in slow motion first; he falls (and is gone 5 s later).
    bool dead = false;
    for (int i = 0; i < 20 * 60 && !dead; ++i) {
        Frame();
        dead = behaviour->isDead;
    }
    ASSERT_TRUE(dead) << "Space fired the shot that kills him";
    ASSERT_TRUE(WaitFor("/LevelComplete", 30)) << "his death completes the level";
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked4", 1), 2) << "and opens the chapter's second level";

    // NEXT brings the menu back on the second card, whose rifle question is answered with a click.
    Run(2);
    ClickOn("/LevelComplete/Panel/NextButton");
    GameObject* question = WaitFor("/MenuCanvas/LevelSelection/RecommendedGun", 30);
    ASSERT_TRUE(question) << "the second card asks about its recommended rifle";
    Run(1.5);
    ClickOn("/MenuCanvas/LevelSelection/RecommendedGun/Panel/PlayAnyway");
    EXPECT_TRUE(WaitFor("/ObjectiveScreen/Panel/StartButton", 30)) << "play anyway opens the second level";
    EXPECT_EQ(SessionManager::currentLevelNumber, 1);
}

} // namespace

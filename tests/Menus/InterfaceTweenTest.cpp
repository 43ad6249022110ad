// Interface tweens: the slide, scale, shake and fades of an element when it is shown, their delays,
// curves, loops and clocks (real time while the game is paused, game time for the shake and the 3D
// tweens), the Whoosh requests, restarting on every showing, destroyed targets; the 3D object
// tweens; the camera fly-through with its holds, its loop and the turning sky.
#include "Menus/CutsceneTweener.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/TransitionTween.h"
#include "Menus/TweenManager.h"
#include "Menus/TweenManager3D.h"
#include "Platform/Animation/Easing.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Sniper::CutsceneTweener;
using Sniper::TransitionTween;
using Sniper::TweenManager;
using Sniper::TweenManager3D;

// Waits are counted in whole frames of this length: half a second is 30 frames. Run rounds to the
// nearest frame, so 0.55 s gives 33 even if the division lands a hair below that.
constexpr double frameStep = 1.0 / 60;

// Shared ground of the three tween fixtures. Time passes by running frames of a fixed step and not
// by waiting, so a check after Run(0.5) sees the same tween phase on a slow machine as on a fast
// one.
class TweenTestBase : public ::testing::Test {
protected:
    // Has to stay in the base class: derived fixtures create game objects in their member
    // initialisers, and base members are built before those and destroyed after them.
    Engine engine;

    // Several tests count log entries, so entries written before the test body must not be
    // included.
    void SetUp() override { Log::Clear(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frameStep);
    }
    /// Runs frames for that many seconds of real time.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / frameStep))); }
    // The default tolerance suits positions at rest. Checks made in mid-flight pass a wider one,
    // since a single frame already moves the object visibly.
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

// ---- TweenManager ----

class InterfaceTweenTest : public TweenTestBase {
protected:
    // These four point into the element of the latest Show. A test that calls Show again loses the
    // earlier element unless it destroyed it first.
    GameObject* element = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    TweenManager* tween = nullptr;

    /// An element at anchored (30, 40) with an image, set up by configure before it is first shown.
    TweenManager* Show(const std::function<void(TweenManager&)>& configure = {}) {
        element = GameObject::Create("Panel");
        // Activation is what starts the tweens, so the element is hidden until the component
        // exists and configure has set its fields. Settings made after the last SetActive would
        // miss the first showing.
        element->SetActive(false);
        rect = element->AddComponent<RectTransform>();
        rect->anchoredPosition = {30, 40};
        image = element->AddComponent<Image>();
        // Three different channel values, so a fade that touched anything besides alpha would be
        // noticed.
        image->color = {0.2f, 0.4f, 0.6f, 1};
        tween = element->AddComponent<TweenManager>();
        // Calling an empty std::function throws, hence the test for the default argument.
        if (configure) configure(*tween);
        element->SetActive(true);
        return tween;
    }
    Vector2 Position() const { return rect->anchoredPosition; }
    // Reads x alone; the scale test checks z once to show that the scaling is uniform.
    float Scale() const { return element->transform().localScale().x; }
    // Has the signature configure expects, so it can be handed to Show directly as well as called
    // inside a longer setup.
    static void NoSlide(TweenManager& t) { t.isPosition = false; }
    void MakeSoundManager() {
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // Being in a helper, a failed ASSERT leaves just this function; the test calling it goes
        // on with the failure recorded.
        ASSERT_NE(SoundManager::Instance, nullptr);
    }
    // The requests are observed through the log, so Log::Clear also sets this count back to zero.
    std::size_t Whooshes() const { return Log::CountContaining("WHOOSH"); }
};

// Start and end of the default slide are both 0, so the position alone cannot show that a tween
// runs; IsTweening is asked for that. The last checks confirm that scale, colour and sound stay
// untouched.
TEST_F(InterfaceTweenTest, DefaultsSlideVerticallyToZeroInASecondAndDoNothingElse) {
    Show();
    EXPECT_EQ(Position(), Vector2(30, 0));  // y placed at startY at once, x kept
    EXPECT_EQ(tween->rect.Get(), rect);
    EXPECT_TRUE(Tweens::Current().IsTweening(*rect));
    Run(0.5);
    EXPECT_EQ(Position(), Vector2(30, 0));
    // Brings the total to 1.05 s, three frames past the end of the one-second slide, so the result
    // does not hang on the exact last frame.
    Run(0.55);
    EXPECT_FALSE(Tweens::Current().IsTweening(*rect));
    EXPECT_EQ(Tweens::Current().Count(), 0u);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(Whooshes(), 0u);
}

// The expected midpoints come from the curves at half time: InQuad gives 0.25, so -100 + 200 *
// 0.25 = -50; OutQuad gives 0.75, so 50; Linear gives 0.
TEST_F(InterfaceTweenTest, SlideWaitsItsDelayFollowsItsEaseAndRunsWhilePaused) {
    struct Case {
        Ease ease;
        float halfway;  // x halfway through the slide from -100 to 100
    };
    for (const Case c : {Case{Ease::Linear, 0}, Case{Ease::InQuad, -50}, Case{Ease::OutQuad, 50}}) {
        // Set before the showing, so the delay and the slide both have to run on real time for the
        // element to move at all.
        Time::SetTimeScale(0);  // a pause screen
        Show([&](TweenManager& t) {
            t.isX = true;
            t.startX = -100;
            t.endX = 100;
            t.isY = false;
            t.positionDelay = 0.5f;
            t.ease = c.ease;
        });
        EXPECT_EQ(Position(), Vector2(-100, 40));  // placed at the start at once, y kept
        Run(0.45);
        EXPECT_EQ(Position(), Vector2(-100, 40));
        // One second has now passed: the delay of 0.5 s and half of the slide.
        Run(0.55);
        // At the midpoint each of the three curves moves about 200 / 60 = 3.3 units a frame, so a
        // tolerance of 1 also catches a slide that is one frame early or late.
        EXPECT_NEAR(Position().x, c.halfway, 1.0f) << static_cast<int>(c.ease);
        Run(0.55);
        EXPECT_EQ(Position(), Vector2(100, 40));
        Time::SetTimeScale(1);
        Destroy(element);
        Frames(1);
    }
}

// With a delay of 0.5 s and a slide of one second, the requests are due at 0.5 s and 1.5 s. The
// test looks at 0.4, 0.6, 1.4 and 1.6 s, on either side of both moments.
TEST_F(InterfaceTweenTest, SlideRequestsWhooshAtItsStartAndEndOnlyWithASoundManager) {
    auto sounding = [](TweenManager& t) {
        t.playSoundOnStart = true;
        t.playSound = true;
        t.positionDelay = 0.5f;
    };
    Show(sounding);  // no manager: nothing is requested, nothing is logged as skipped
    Run(2);
    EXPECT_EQ(Whooshes(), 0u);
    EXPECT_EQ(Log::CountContaining("no sound manager"), 0u);

    MakeSoundManager();
    // The first slide is long finished, so the element is hidden and shown to play it again, this
    // time with a manager present.
    element->SetActive(false);
    element->SetActive(true);
    Run(0.4);
    EXPECT_EQ(Whooshes(), 0u);  // still in its delay
    Run(0.2);
    EXPECT_EQ(Whooshes(), 1u);  // started
    Run(0.8);
    EXPECT_EQ(Whooshes(), 1u);
    Run(0.2);
    EXPECT_EQ(Whooshes(), 2u);  // completed

    // A slide that repeats for ever never completes.
    element->SetActive(false);
    // Changed while hidden, so that the next showing picks it up.
    tween->isLoopable = true;
    Log::Clear();
    element->SetActive(true);
    // Five seconds hold the delay and four and a half plays. One request in that time means that a
    // repeat counts neither as a new start nor as an end.
    Run(5);
    EXPECT_EQ(Whooshes(), 1u);
}

TEST_F(InterfaceTweenTest, LoopableSlideRestartsForEver) {
    Show([](TweenManager& t) {
        t.isLoopable = true;
        t.startY = 0;
        t.endY = 100;
    });
    Run(1.5);
    EXPECT_NEAR(Position().y, 50, 1.0f);  // second play, from the start again
    // Five more whole plays leave the slide at the same phase, 6.5 plays in, so the same midpoint
    // is expected.
    Run(5);
    EXPECT_NEAR(Position().y, 50, 1.0f);
    EXPECT_TRUE(Tweens::Current().IsTweening(*rect));
}

// Covers the chain from scale to shake: the shake begins when the scale completes, and the two run
// on different clocks. The slide is off, so any movement of the position comes from the shake.
TEST_F(InterfaceTweenTest, ScaleGrowsOnRealTimeThenShakesOnceOnGameTime) {
    Show([](TweenManager& t) {
        NoSlide(t);
        t.isScale = true;
        t.startScale = 2;
        t.endScale = 1;
        t.delayDuration = 0.25f;
        t.isShake = true;
        t.strength = 20;
        t.shakeDuration = 0.5f;
    });
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_EQ(element->transform().localScale().z, 2.0f);  // uniform
    Time::SetTimeScale(0);
    Run(0.2);
    EXPECT_EQ(Scale(), 2.0f);
    // 0.75 s in total: the delay of 0.25 s and half of the one-second scale. Going from 2 to 1,
    // the scale is then 2 minus the eased fraction.
    Run(0.55);
    EXPECT_NEAR(Scale(), 2 - Easing::Evaluate(Easing::defaultEase, 0.5f), 0.02f);  // the library's own curve
    Run(0.6);
    EXPECT_EQ(Scale(), 1.0f);
    Run(1);  // the shake has begun, but on game time it stands still while paused
    EXPECT_EQ(Position(), Vector2(30, 40));

    Time::SetTimeScale(1);
    // The offset in one frame may happen to be small, so the largest over the 30 frames of the
    // half-second shake is kept and compared with a tenth of the strength.
    float farthest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        farthest = std::max(farthest, glm::length(Position() - Vector2(30, 40)));
    }
    EXPECT_GT(farthest, 2.0f);
    Frames(2);
    EXPECT_EQ(Position(), Vector2(30, 40));  // ends where it started
    for (int i = 0; i < 120; ++i) {  // and only once
        // ASSERT and not EXPECT, so a shake that came back is reported at its first frame and not
        // 120 times.
        Frames(1);
        ASSERT_EQ(Position(), Vector2(30, 40));
    }
}

// The shake hangs on the completion of the scale, and an endless scale has none. After 1.5 s the
// scale is halfway through its second play; the loop then watches three more seconds for any
// movement.
TEST_F(InterfaceTweenTest, ScaleThatRepeatsForEverNeverShakes) {
    Show([](TweenManager& t) {
        NoSlide(t);
        t.isScale = true;
        t.isScaleLoop = true;
        t.startScale = 0;
        t.endScale = 1;
        t.isShake = true;
        t.strength = 20;
        t.shakeDuration = 0.5f;
    });
    Run(1.5);
    EXPECT_NEAR(Scale(), Easing::Evaluate(Easing::defaultEase, 0.5f), 0.02f);  // restarted from 0
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        ASSERT_EQ(Position(), Vector2(30, 40));
    }
}

// Shake checks isShake itself, so a direct call obeys the same switch as the automatic one. With
// the slide off, a tween on the rectangle can be nothing but the shake.
TEST_F(InterfaceTweenTest, ShakeCalledFromOutsideOnlyWhenAllowed) {
    Show(NoSlide);
    tween->strength = 20;
    tween->shakeDuration = 0.5f;
    tween->Shake();
    EXPECT_FALSE(Tweens::Current().IsTweening(*rect));
    tween->isShake = true;
    tween->Shake();
    EXPECT_TRUE(Tweens::Current().IsTweening(*rect));
    Run(0.6);
    EXPECT_EQ(Position(), Vector2(30, 40));
}

// Built by hand because it needs a child image that must stay as it is. The game is paused
// throughout, so the fade is shown to run on real time too.
TEST_F(InterfaceTweenTest, FadeOfTheOwnImageAloneUsesTheLibraryCurveOnce) {
    GameObject* panel = GameObject::Create("Faded");
    panel->SetActive(false);
    panel->AddComponent<RectTransform>();
    auto* own = panel->AddComponent<Image>();
    own->color = {0.2f, 0.4f, 0.6f, 1};
    auto* icon = GameObject::Create("Icon", &panel->transform())->AddComponent<Image>();
    auto* manager = panel->AddComponent<TweenManager>();
    manager->isPosition = false;
    manager->isFade = true;
    manager->isChild = false;
    // If the own image took this ease, its alpha halfway would be 0.8 * (1 - 0.25) = 0.6; the
    // check below expects the default curve in its place.
    manager->ease = Ease::InQuad;  // for the children only
    manager->startFadeVal = 0.8f;
    manager->endFadeVal = 0;
    Time::SetTimeScale(0);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(own->color.a, 0.8f);
    Run(0.5);
    EXPECT_NEAR(own->color.a, 0.8f * (1 - Easing::Evaluate(Easing::defaultEase, 0.5f)), 0.01f);
    // Alpha is replaced by 1 on one side, so the comparison covers red, green and blue alone.
    EXPECT_EQ(Color(own->color.r, own->color.g, own->color.b, 1), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(icon->color.a, 1.0f);
    Run(0.6);
    EXPECT_EQ(own->color.a, 0.0f);
}

// The expected alphas at 1.25 s follow from a linear fade from 1 to 0: Yoyo is on its way back up
// and has reached 0.25, while Restart began again at 1 and has fallen to 0.75.
TEST_F(InterfaceTweenTest, ChildFadesTakeTheEaseAndOnlyImagesLoop) {
    struct Case {
        LoopType loop;
        float alphaAt1_25;  // a linear 1 -> 0 fade, a quarter into its second play
    };
    for (const Case c : {Case{LoopType::Yoyo, 0.25f}, Case{LoopType::Restart, 0.75f}}) {
        GameObject* panel = GameObject::Create("Faded");
        panel->SetActive(false);
        panel->AddComponent<RectTransform>();
        auto* own = panel->AddComponent<Image>();
        GameObject* label = GameObject::Create("Label", &panel->transform());
        auto* text = label->AddComponent<Text>();
        // Placed under the label and not under the panel, so the fade has to reach grandchildren
        // as well.
        auto* icon = GameObject::Create("Icon", &label->transform())->AddComponent<Image>();
        auto* manager = panel->AddComponent<TweenManager>();
        manager->isPosition = false;
        manager->isFade = true;
        manager->isLoop = true;
        manager->fadeLoopType = c.loop;
        panel->SetActive(true);
        Run(0.5);
        for (Graphic* g : std::vector<Graphic*>{own, text, icon}) EXPECT_NEAR(g->color.a, 0.5f, 0.01f);
        Run(0.75);
        EXPECT_NEAR(own->color.a, c.alphaAt1_25, 0.01f);
        EXPECT_NEAR(icon->color.a, c.alphaAt1_25, 0.01f);
        EXPECT_EQ(text->color.a, 0.0f);  // texts fade once
        Destroy(panel);
        Frames(1);
    }
}

// Hides the element halfway, checks that slide, scale and fade freeze there, then shows it again
// and expects their start values, not a continuation.
TEST_F(InterfaceTweenTest, ShowingAgainRestartsFromTheStartValuesAndHidingStopsWhereItIs) {
    Show([](TweenManager& t) {
        t.startY = -200;
        t.endY = 0;
        t.isScale = true;
        t.startScale = 0;
        t.isFade = true;
    });
    Run(0.5);
    EXPECT_NEAR(Position().y, -100, 1.0f);
    element->SetActive(false);
    // Kept for its x as well: the slide drives y alone, so x must survive the next showing.
    const Vector2 stopped = Position();
    const float scale = Scale(), alpha = image->color.a;
    Run(1);
    EXPECT_EQ(Position(), stopped);
    EXPECT_EQ(Scale(), scale);
    EXPECT_EQ(image->color.a, alpha);
    EXPECT_EQ(Tweens::Current().Count(), 0u);

    // Something else moving the element is stopped too when it is shown.
    Tween other = Tweens::Current().To<Vector2>(*rect, [this] { return rect->anchoredPosition; },
                                                [this](Vector2 p) { rect->anchoredPosition = p; }, {500, 500}, 5);
    element->SetActive(true);
    // The foreign tween has the same rectangle as its target. Left alive it would fight the slide
    // for the position for five seconds.
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Position(), Vector2(stopped.x, -200));
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(image->color.a, 1.0f);
    Run(1.05);
    EXPECT_EQ(Position(), Vector2(stopped.x, 0));
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(image->color.a, 0.0f);

    // The same through the component's own flag.
    tween->SetEnabled(false);
    // Switching the component off and on has to restart the slide just as hiding and showing the
    // object does.
    tween->SetEnabled(true);
    EXPECT_EQ(Position().y, -200);
}

// Three destructions in turn: a faded child, the whole element, and the component alone. Count at
// zero afterwards shows that no tween is left running on a target that is gone.
TEST_F(InterfaceTweenTest, DestroyedTargetsMidTweenStopQuietly) {
    // A faded child goes: the rest of the showing goes on.
    GameObject* panel = GameObject::Create("Faded");
    panel->SetActive(false);
    panel->AddComponent<RectTransform>();
    GameObject* iconObject = GameObject::Create("Icon", &panel->transform());
    iconObject->AddComponent<Image>();
    auto* manager = panel->AddComponent<TweenManager>();
    manager->isFade = true;
    manager->startY = -100;
    panel->SetActive(true);
    Run(0.3);
    Destroy(iconObject);
    Run(1);
    EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition.y, 0.0f);

    // The element goes mid-slide, mid-scale and mid-shake.
    Show([](TweenManager& t) {
        t.startY = -100;
        t.isScale = true;
        t.duration = 0.2f;
        t.isShake = true;
        t.strength = 10;
        t.shakeDuration = 2;
        t.isFade = true;
        // An endless fade never finishes by itself, so the count can reach zero only if the
        // destruction stops it.
        t.isLoop = true;
    });
    Run(0.5);
    Destroy(element);
    Run(1);
    EXPECT_EQ(Tweens::Current().Count(), 0u);

    // The component alone goes, with its callbacks still ahead.
    Show([](TweenManager& t) {
        t.isScale = true;
        t.isShake = true;
    });
    Run(0.5);
    // The element stays alive here. The one-second scale is half done, so its completion, which
    // would start the shake, has not come yet and must not reach the destroyed component.
    Destroy(tween);
    Run(1);
    EXPECT_EQ(Tweens::Current().Count(), 0u);
}

// Without a RectTransform there is nothing to slide or shake. That is logged once, and the scale
// and the fade, which need just the transform and the image, still reach their ends.
TEST_F(InterfaceTweenTest, ElementWithoutARectangleStillScalesAndFades) {
    GameObject* loose = GameObject::Create("Loose");
    loose->SetActive(false);
    auto* picture = loose->AddComponent<Image>();
    auto* manager = loose->AddComponent<TweenManager>();
    manager->isScale = true;
    manager->isFade = true;
    manager->isShake = true;
    loose->SetActive(true);
    EXPECT_EQ(Log::CountContaining("TweenManager: /Loose has no RectTransform"), 1u);
    Run(1.1);
    EXPECT_EQ(loose->transform().localScale().x, 1.0f);
    EXPECT_EQ(picture->color.a, 0.0f);
}

// ---- TweenManager3D ----

class ObjectTweenTest : public TweenTestBase {
protected:
    GameObject* object = GameObject::Create("Sign");
    TweenManager3D* tween = nullptr;

    // May be called repeatedly on the one object. The component is added the first time and keeps
    // its fields, so a later configure builds on the earlier settings.
    void Show(const std::function<void(TweenManager3D&)>& configure) {
        object->SetActive(false);
        // Three different coordinates, so an axis that should be kept can be told from one that
        // was moved. Hiding the object first stops a running tween from overwriting them.
        object->transform().SetLocalPosition({5, 7, 9});
        if (!tween) tween = object->AddComponent<TweenManager3D>();
        configure(*tween);
        object->SetActive(true);
    }
    Vector3 Position() const { return object->transform().localPosition(); }
};

TEST_F(ObjectTweenTest, MovesTheDrivenAxesOnGameTimeAndKeepsTheOthers) {
    Show([](TweenManager3D& t) {
        t.startY = 0;
        t.endY = 10;
        t.isZ = false;
        t.isScale = true;
        t.startScale = 3;
    });
    EXPECT_EQ(tween->rect.Get(), &object->transform());
    ExpectNear(Position(), {5, 0, 9});  // y placed, x and depth kept
    EXPECT_EQ(object->transform().localScale(), Vector3(3));
    Run(0.5);
    // The linear move covers 10 / 60, about 0.17, in a frame, so the tolerance allows for roughly
    // one frame.
    ExpectNear(Position(), {5, 5, 9}, 0.2f);  // linear
    EXPECT_NEAR(object->transform().localScale().x, 3 - 2 * Easing::Evaluate(Easing::defaultEase, 0.5f), 0.05f);
    Time::SetTimeScale(0);
    const Vector3 paused = Position();
    // Longer than the half second still to go, so a tween on real time would have reached its end
    // here.
    Run(2);
    EXPECT_EQ(Position(), paused);  // stands still while paused
    Time::SetTimeScale(1);
    Run(0.55);
    ExpectNear(Position(), {5, 10, 9});
    EXPECT_EQ(object->transform().localScale(), Vector3(1));
}

TEST_F(ObjectTweenTest, DefaultsDriveYAndDepthToZeroAndEnablingAgainRestarts) {
    Show([](TweenManager3D& t) { t.ease = Ease::InQuad; });
    ExpectNear(Position(), {5, 0, 0});
    // The ease stays InQuad from the first Show. Halfway that gives 0.25, which puts x at -4 + 8 *
    // 0.25 = -2. The y and z drives are switched off, so 7 and 9 must stay.
    Show([](TweenManager3D& t) {
        t.isX = true;
        t.startX = -4;
        t.endX = 4;
        t.isY = false;
        t.isZ = false;
    });
    ExpectNear(Position(), {-4, 7, 9});
    Run(0.5);
    EXPECT_NEAR(Position().x, -4 + 8 * 0.25f, 0.2f);
    object->SetActive(false);
    const Vector3 stopped = Position();
    Run(1);
    EXPECT_EQ(Position(), stopped);
    Destroy(object);  // mid-tween, once more shown
    // Shown after Destroy and before the next frame, so a tween started at this moment has to go
    // with the object as well.
    object->SetActive(true);
    Run(1);
    EXPECT_EQ(Tweens::Current().Count(), 0u);
}

// ---- CutsceneTweener ----

class FlyThroughTest : public TweenTestBase {
protected:
    // Camera and tour are separate objects, so a test can destroy one and still look at the other.
    GameObject* camera = GameObject::Create("Camera");
    GameObject* tourObject = GameObject::Create("Tour");
    CutsceneTweener* tour = nullptr;
    // Filled in the order of the point numbers, so points[3] is point 3, the end of shot 1.
    std::vector<GameObject*> points;

    /// A point at x = 10 * number, turned by 30 degrees of yaw per number.
    Transform* Point(int number) {
        GameObject* point = GameObject::Create("Point" + std::to_string(number));
        point->transform().SetPosition({10.0f * number, 1, 0});
        point->transform().SetEulerAngles({0, 30.0f * number, 0});
        points.push_back(point);
        return &point->transform();
    }
    /// Shots from point 2n to point 2n + 1, each a second long.
    void Start(int shots) {
        // Hidden while the shots are filled in, because the tour starts on activation. Shot 1, for
        // example, flies from x = 20 at 60 degrees to x = 30 at 90 degrees.
        tourObject->SetActive(false);
        tour = tourObject->AddComponent<CutsceneTweener>();
        tour->cameraObject = &camera->transform();
        for (int n = 0; n < shots; ++n) {
            TransitionTween shot;
            shot.startingTransform = Point(2 * n);
            shot.endingTransform = Point(2 * n + 1);
            shot.tweenDuration = 1;
            tour->CameraTransform.push_back(shot);
        }
        // Deliberately not 0, so the tests that expect 0 after the start prove that enabling
        // resets it.
        tour->index = 2;
        tourObject->SetActive(true);
    }
    Vector3 CameraPosition() const { return camera->transform().position(); }
    /// Runs for that long, noting each index the tour moves to.
    std::vector<int> IndexesOver(double seconds) {
        // Compares the index before and after each frame. A tour with a single shot would
        // therefore give an empty list, as its index goes from 0 to 0.
        std::vector<int> seen;
        for (int i = 0; i < std::lround(seconds / frameStep); ++i) {
            const int before = tour->index;
            Frames(1);
            if (tour->index != before) seen.push_back(tour->index);
        }
        return seen;
    }
};

TEST_F(FlyThroughTest, TransitionDefaultsToThreeSeconds) { EXPECT_EQ(TransitionTween{}.tweenDuration, 3.0f); }

// Each shot lasts one second and is followed by a hold of one second. The index moves on when a
// shot ends, so during the hold it already names the next shot.
TEST_F(FlyThroughTest, ShotsPlayInOrderWithAHoldBetweenThemAndLoop) {
    Start(3);
    EXPECT_EQ(tour->index, 0);
    ExpectNear(CameraPosition(), {0, 1, 0});
    Run(0.5);
    ExpectNear(CameraPosition(), {10 * Easing::Evaluate(Easing::defaultEase, 0.5f), 1, 0}, 0.3f);
    Run(0.52);
    ExpectNear(CameraPosition(), {10, 1, 0});  // shot 0 ends at its ending point and turn
    ExpectNear(camera->transform().eulerAngles(), {0, 30, 0}, 0.05f);
    EXPECT_EQ(tour->index, 1);
    Run(0.9);
    ExpectNear(CameraPosition(), {10, 1, 0});  // held
    Run(0.15);
    EXPECT_GT(CameraPosition().x, 19.9f);  // shot 1 has begun at its starting point (20)
    EXPECT_LT(CameraPosition().x, 22.0f);
    // Starts about 2.07 s into the tour. Shots end at 3, 5, 7 and 9 s, which gives 2, back to 0,
    // then 1 and 2.
    EXPECT_EQ(IndexesOver(8), (std::vector<int>{2, 0, 1, 2}));
}

// Pausing inside the hold separates the two clocks: the hold runs out and places the camera at the
// next start, but the flight waits until the time scale is back at 1.
TEST_F(FlyThroughTest, HoldRunsOnRealTimeAndShotsOnGameTime) {
    Start(2);
    Run(1.02);
    EXPECT_EQ(tour->index, 1);
    Time::SetTimeScale(0);
    Run(1.1);
    ExpectNear(CameraPosition(), {20, 1, 0});  // placed at shot 1's start after a real second
    ExpectNear(camera->transform().eulerAngles(), {0, 60, 0}, 0.05f);
    Run(2);
    ExpectNear(CameraPosition(), {20, 1, 0});  // but the shot itself waits for the game
    Time::SetTimeScale(1);
    Run(1.02);
    ExpectNear(CameraPosition(), {30, 1, 0});
    EXPECT_EQ(tour->index, 0);
}

TEST_F(FlyThroughTest, SkyTurnsWithTheGameClock) {
    Start(1);
    Run(2);
    SkyMaterial* sky = RenderSettings::Current().skyboxMaterial();
    ASSERT_NE(sky, nullptr);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 0.4f * static_cast<float>(Time::time()), 1e-3f);
    // Guards against a clock that stands still, where the check above would pass with 0 on both
    // sides. After two seconds about 0.8 is expected.
    EXPECT_GT(sky->GetFloat("_Rotation"), 0.7f);
}

TEST_F(FlyThroughTest, DisablingStopsTheTourAndEnablingStartsAgainFromTheFirstShot) {
    Start(3);
    Run(2.5);  // into shot 1
    EXPECT_EQ(tour->index, 1);
    tour->SetEnabled(false);
    const Vector3 stopped = CameraPosition();
    EXPECT_TRUE(IndexesOver(6).empty());
    EXPECT_EQ(CameraPosition(), stopped);

    tour->SetEnabled(true);
    EXPECT_EQ(tour->index, 0);
    ExpectNear(CameraPosition(), {0, 1, 0});
    // Shot 0 ended at 1 s and the hold lasts until 2 s, so no flight is running. Hiding has to
    // cancel the waiting as well, or shot 1 would begin on a hidden tour.
    Run(1.5);  // in the hold after shot 0
    tourObject->SetActive(false);
    EXPECT_TRUE(IndexesOver(6).empty());
    tourObject->SetActive(true);
    // Counted from the new showing, shots end at 1 s and 3 s; the next end, at 5 s, lies outside
    // the 4.1 s.
    EXPECT_EQ(IndexesOver(4.1), (std::vector<int>{1, 2}));
}

TEST_F(FlyThroughTest, DestroyedPointsCameraOrTourStopQuietly) {
    Start(3);
    Destroy(points[3]);  // shot 1 loses its end: it is held, then skipped
    Destroy(points[4]);  // shot 2 loses its start: the camera flies from where it is
    EXPECT_EQ(IndexesOver(4.3), (std::vector<int>{1, 2, 0}));
    // The end of shot 2 is point 5, at x = 50. Its missing start changes where the flight begins
    // but not where it ends.
    ExpectNear(CameraPosition(), {50, 1, 0});

    Run(1);
    Destroy(camera);  // mid-shot
    EXPECT_TRUE(IndexesOver(4).empty());

    camera = GameObject::Create("Camera2");
    tour->cameraObject = &camera->transform();
    // The tour stopped when its camera went. Giving it a new one is followed by off and on, which
    // starts it from the first shot.
    tour->SetEnabled(false);
    tour->SetEnabled(true);
    Run(0.5);
    Destroy(tourObject);  // mid-shot: the camera stops where it is
    Frames(1);
    const Vector3 stopped = CameraPosition();
    Run(3);
    EXPECT_EQ(CameraPosition(), stopped);
    EXPECT_EQ(Tweens::Current().Count(), 0u);
}

// An empty list still resets the index from 2 to 0 and leaves the camera at the origin, where it
// was created.
TEST_F(FlyThroughTest, TourWithoutShotsOrCameraStandsStill) {
    Start(0);
    Run(3);
    EXPECT_EQ(tour->index, 0);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));
    GameObject* other = GameObject::Create("Other");
    auto* cameraless = other->AddComponent<CutsceneTweener>();
    // Two shots without any transforms, on a tour that has no camera either. The component was
    // enabled while its list was empty, so it is switched off and on to start with them.
    cameraless->CameraTransform.resize(2);
    cameraless->SetEnabled(false);
    cameraless->SetEnabled(true);
    Run(3);
    EXPECT_EQ(cameraless->index, 0);
}

} // namespace

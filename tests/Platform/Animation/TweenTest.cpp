// Tweens: values and transforms over time, delay, easing, loops, clocks, callbacks, kills, sequences,
// shakes, and tweens whose object is destroyed.
#include "Platform/Animation/Easing.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Lines = std::vector<std::string>;

/// Something a tween can drive through a getter and a setter, as a widget or a camera would.
class Dial : public Component {
public:
    float value = 0;
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Tweens& tweens = Tweens::Current();
    GameObject* object = GameObject::Create("Mover");
    Transform& transform = object->transform();
    float value = 0;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(1.0 / 60);
    }
    /// A linear tween of value from 0 to 10 over 1 s.
    Tween ValueTo10() {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear);
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, ValueReachesItsEndExactlyAndTheTweenEnds) {
    Tween tween = ValueTo10();
    Frames(30);
    EXPECT_NEAR(value, 5.0f, 0.01f);
    EXPECT_TRUE(tween.IsActive());
    Frames(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
    tween.SetDelay(1).OnComplete([] { FAIL(); });  // a spent handle does nothing
    Frames(5);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    bool started = false;
    ValueTo10().SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(29);
    EXPECT_FALSE(started);
    EXPECT_EQ(value, 0.0f);
    value = 6;  // changed during the delay: the tween starts from here
    Frames(2);
    EXPECT_TRUE(started);
    Frames(29);
    EXPECT_NEAR(value, 8.0f, 0.05f);  // halfway from 6 to 10
    Frames(30);
    EXPECT_EQ(value, 10.0f);
}

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(EasingTest, CurvesPinTheirEndsAndFollowTheirShape) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << e;
    }
    const EasePoint points[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 1 - std::cos(Mathf::PI / 4)},                 {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},  // dips below 0 before it goes
    };
    for (const auto& point : points)
        EXPECT_NEAR(Easing::Evaluate(point.ease, point.t), point.expected, 1e-4f) << static_cast<int>(point.ease);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots before it settles
}

TEST_F(TweenTest, TweenFollowsItsEaseAndTheDefaultOne) {
    float eased = 0;
    tweens.To<float>([&] { return eased; }, [&](float v) { eased = v; }, 1.0f, 1.0f).SetEase(Ease::InCubic);
    float plain = 0;
    tweens.To<float>([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f);  // default curve
    Frames(30);
    EXPECT_NEAR(eased, 0.125f, 0.005f);
    EXPECT_NEAR(plain, Easing::Evaluate(Easing::defaultEase, 0.5f), 0.005f);
    Frames(30);
    EXPECT_EQ(eased, 1.0f);
    EXPECT_EQ(plain, 1.0f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float afterOneAndAHalfSeconds;
    float atEnd;
    int stepCompletes;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthTheirCount) {
    const LoopCase cases[] = {
        {"restart 3", 3, LoopType::Restart, 5, 10, 3},
        {"yoyo 2", 2, LoopType::Yoyo, 5, 0, 2},
        {"yoyo 3", 3, LoopType::Yoyo, 5, 10, 3},
    };
    for (const auto& c : cases) {
        value = 0;
        int steps = 0, completes = 0;
        Tween tween = ValueTo10().SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        Frames(60);
        EXPECT_NEAR(value, c.type == LoopType::Yoyo ? 10.0f : 0.0f, 0.2f) << c.name;  // the first play's end
        Frames(30);
        EXPECT_NEAR(value, c.afterOneAndAHalfSeconds, 0.2f) << c.name;
        Frames(60 * c.loops - 90);
        EXPECT_EQ(value, c.atEnd) << c.name;
        EXPECT_EQ(steps, c.stepCompletes) << c.name;
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, LoopsForEverUntilKilledAndCompletingEndsThePlay) {
    bool completed = false;
    Tween tween = ValueTo10().SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    EXPECT_EQ(tween.Duration(), -1.0f);
    Frames(60 * 7 + 30);  // halfway back on the eighth play
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 5.0f, 0.2f);
    tween.Complete();
    EXPECT_EQ(value, 0.0f);  // the end of a play that runs back
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameClockStandsStill) {
    float game = 0, real = 0;
    tweens.To<float>([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    tweens.To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetClock(TweenClock::RealTime);
    Frames(6);
    Time::SetTimeScale(0);
    const float held = game;
    Frames(60);
    EXPECT_EQ(game, held);
    EXPECT_EQ(real, 1.0f);
    Time::SetTimeScale(0.5f);  // half speed: 0.4 s of game time left takes 0.8 s
    Frames(47);
    EXPECT_LT(game, 1.0f);
    Frames(2);
    EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenTest, KillingATargetStopsItsTweensWithOrWithoutTheirEnd) {
    GameObject* other = GameObject::Create("Other");
    Lines log;
    tweens.Move(transform, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("move"); });
    tweens.Scale(transform, 3, 1).OnComplete([&] { log.push_back("scale"); });
    tweens.Move(other->transform(), {0, 10, 0}, 1).OnComplete([&] { log.push_back("other"); });
    Frames(30);
    EXPECT_TRUE(tweens.IsTweening(transform));

    EXPECT_EQ(tweens.Kill(transform), 2);
    EXPECT_FALSE(tweens.IsTweening(transform));
    EXPECT_TRUE(log.empty());
    const Vector3 stopped = transform.position();
    EXPECT_NEAR(stopped.x, 5.0f, 0.1f);
    Frames(40);
    EXPECT_EQ(transform.position(), stopped);
    EXPECT_EQ(log, Lines{"other"});  // the other object's tween ran on

    tweens.Move(transform, {0, 0, 7}, 1).OnComplete([&] { log.push_back("again"); });
    tweens.Move(other->transform(), {1, 1, 1}, 1).OnComplete([&] { log.push_back("other again"); });
    Frames(10);
    EXPECT_EQ(tweens.Kill(transform, true), 1);
    EXPECT_EQ(transform.position(), Vector3(0, 0, 7));
    EXPECT_EQ(log, (Lines{"other", "again"}));
    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(other->transform().position(), Vector3(1, 1, 1));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, KillWithCompletionOfATweenStillInItsDelayStartsAndEndsIt) {
    Lines log;
    ValueTo10()
        .SetDelay(2)
        .SetTarget(transform)
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(10);
    tweens.Kill(transform, true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, (Lines{"start", "complete"}));
}

TEST_F(TweenTest, CallbacksComeStartUpdatesThenComplete) {
    Lines log;
    ValueTo10()
        .SetDelay(0.25f)
        .OnStart([&] { log.push_back("start " + std::to_string(value)); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete " + std::to_string(value)); });
    Frames(90);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "start 0.000000");
    EXPECT_EQ(log.back(), "complete 10.000000");
    EXPECT_EQ(log[log.size() - 2], "update");  // the last value is applied before completion
    const auto updates = std::count(log.begin(), log.end(), "update");  // one a frame, a second's worth
    EXPECT_GE(updates, 60);
    EXPECT_LE(updates, 61);
}

TEST_F(TweenTest, SequencePlaysItsItemsInOrderWithIntervalsAndCalls) {
    Lines log;
    auto note = [&](const char* what) {
        return [&log, what] { log.push_back(what + std::string(" @") + std::to_string(Time::frameCount())); };
    };
    TweenSequence sequence = tweens.Sequence();
    sequence.Append(tweens.Move(transform, {6, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(note("first")))
        .AppendInterval(0.5f)
        .AppendCallback(note("call"))
        .Append(tweens.Move(transform, {6, 3, 0}, 0.5f).SetEase(Ease::Linear).OnStart(note("second")))
        .Join(tweens.Scale(transform, 2, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, note("inserted"))
        .OnComplete(note("done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    EXPECT_EQ(tweens.Count(), 1u);  // the sequence holds its tweens

    Frames(75);  // 1.25 s: the first move is over, the interval runs
    ExpectNear(transform.position(), {6, 0, 0});
    EXPECT_EQ(transform.localScale(), Vector3(1, 1, 1));
    Frames(30);  // 1.75 s: the second move starts where the first ended
    ExpectNear(transform.position(), {6, 1.5f, 0}, 0.1f);
    ExpectNear(transform.localScale(), {1.5f, 1.5f, 1.5f}, 0.05f);
    Frames(15);
    ExpectNear(transform.position(), {6, 3, 0});
    EXPECT_EQ(transform.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(log, (Lines{"inserted @30", "first @60", "call @90", "second @90", "done @120"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRestartItsItemsAndRunsItsCallsEachTime) {
    int calls = 0;
    TweenSequence sequence = tweens.Sequence()
                                 .Append(tweens.LocalMove(transform, {4, 0, 0}, 0.51f).SetEase(Ease::Linear))
                                 .Append(tweens.LocalMove(transform, {4, 4, 0}, 0.51f).SetEase(Ease::Linear))
                                 .AppendCallback([&] { ++calls; })
                                 .SetLoops(3);
    Frames(62);  // 1.033 s: the second play has just begun, back at the start and moving along x again
    EXPECT_NEAR(transform.localPosition().x, 4 * (62.0f / 60 - 1.02f) / 0.51f, 0.01f);
    EXPECT_EQ(transform.localPosition().y, 0.0f);
    EXPECT_EQ(calls, 1);
    Frames(45);  // 1.783 s: the second play's second move is halfway
    ExpectNear(transform.localPosition(), {4, 2, 0}, 0.1f);
    Frames(80);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(transform.localPosition(), Vector3(4, 4, 0));
    EXPECT_FALSE(sequence.IsActive());

    transform.SetLocalPosition({4, 0, 0});
    tweens.Sequence()
        .Append(tweens.LocalMove(transform, {4, 8, 0}, 0.5f))
        .Append(tweens.LocalMove(transform, {0, 8, 0}, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    Frames(90);  // there, and halfway back along the second move
    EXPECT_NEAR(transform.localPosition().y, 8.0f, 1e-3f);
    Frames(30);
    ExpectNear(transform.localPosition(), {4, 0, 0});  // back where the sequence began
}

TEST_F(TweenTest, KillingATargetStopsTheSequenceThatDrivesIt) {
    bool done = false;
    tweens.Sequence().Append(tweens.Move(transform, {1, 0, 0}, 1)).OnComplete([&] { done = true; });
    Frames(10);
    EXPECT_TRUE(tweens.IsTweening(transform));
    EXPECT_EQ(tweens.Kill(transform, true), 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(transform.position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, RotationTurnsTheShortWayOrThroughTheAnglesAsGiven) {
    GameObject* spinner = GameObject::Create("Spinner");
    tweens.Rotate(transform, Vector3(0, 270, 0), 1, RotateMode::Fast).SetEase(Ease::Linear);
    tweens.Rotate(spinner->transform(), Vector3(0, 270, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(transform.eulerAngles().y, 315.0f, 0.5f);  // -45: a quarter turn back
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 135.0f, 0.5f);
    Frames(30);
    EXPECT_NEAR(Quaternions::Angle(transform.rotation(), Quaternions::FromEuler({0, 270, 0})), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternions::Angle(spinner->transform().rotation(), Quaternions::FromEuler({0, 270, 0})), 0.0f, 0.01f);

    // The death camera's turn: local yaw + 75, in game time.
    transform.SetParent(&spinner->transform(), false);
    transform.SetLocalRotation(Quaternions::identity);
    tweens.LocalRotate(transform, Vector3(0, 75, 0), 4);
    Frames(240);
    EXPECT_NEAR(transform.localEulerAngles().y, 75.0f, 0.01f);
}

TEST_F(TweenTest, MovesInTheWorldOrUnderTheParent) {
    GameObject* child = GameObject::Create("Child", &transform);
    transform.SetPosition({10, 0, 0});
    tweens.Move(child->transform(), {0, 2, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(child->transform().position(), Vector3(0, 2, 0));
    tweens.LocalMove(child->transform(), {0, 2, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(child->transform().localPosition(), Vector3(0, 2, 0));
    ExpectNear(child->transform().position(), {10, 2, 0});
}

TEST_F(TweenTest, IntegerAndColourTweensOfAComponent) {
    Dial* dial = object->AddComponent<Dial>();
    int coins = 250;
    std::vector<int> stored;
    tweens.To<int>(*dial, [&] { return coins; }, [&](int v) { coins = v; stored.push_back(v); }, 350, 1)
        .SetClock(TweenClock::RealTime);
    tweens.FadeAlpha(*dial, [dial] { return dial->color; }, [dial](Color c) { dial->color = c; }, 0.0f, 1);
    Frames(60);
    EXPECT_EQ(coins, 350);
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
    EXPECT_GT(stored.size(), 30u);
    EXPECT_EQ(dial->color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));  // only the opacity changed
}

TEST_F(TweenTest, ShakesAndPunchesEndExactlyWhereTheyStarted) {
    const Vector3 start{1, 2, 3};
    auto track = [&](Tween tween) {
        float furthest = 0;
        tween.OnUpdate([&] { furthest = std::max(furthest, Distance(transform.localPosition(), start)); });
        Frames(40);
        EXPECT_GT(furthest, 0.2f);
        EXPECT_EQ(transform.localPosition(), start);
        return furthest;
    };
    transform.SetLocalPosition(start);
    EXPECT_LE(track(tweens.ShakePosition(transform, 0.5f, 1.0f)), 1.0f + 1e-4f);
    EXPECT_LE(track(tweens.ShakePosition(transform, 0.5f, Vector3(0.5f, 2, 0), 20, 30, false)), 2.1f);
    track(tweens.PunchPosition(transform, {0, 1, 0}, 0.5f));

    // A shake in the plane (an anchored position).
    Vector2 anchored{5, 5};
    float furthest = 0;
    tweens.Shake(transform, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, 0.5f, 3.0f)
        .OnUpdate([&] { furthest = std::max(furthest, glm::length(anchored - Vector2(5, 5))); });
    Frames(40);
    EXPECT_GT(furthest, 1.0f);
    EXPECT_LE(furthest, 3.0f + 1e-4f);
    EXPECT_EQ(anchored, Vector2(5, 5));
}

TEST_F(TweenTest, ShakeFollowsTheRandomSeed) {
    auto path = [&] {
        Random::Seed(7);
        transform.SetLocalPosition(Vectors::zero);
        std::vector<Vector3> points;
        tweens.ShakePosition(transform, 0.3f, 1.0f).OnUpdate([&] { points.push_back(transform.localPosition()); });
        Frames(20);
        return points;
    };
    const auto first = path();
    EXPECT_EQ(first, path());
    EXPECT_GT(first.size(), 10u);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
    Dial* dial = object->AddComponent<Dial>();
    bool completed = false;
    int sets = 0;
    tweens.Move(transform, {5, 0, 0}, 1).OnComplete([&] { completed = true; });
    // The setter reaches the component through a plain pointer: it must not run once the component is gone.
    tweens.To<float>(*dial, [dial] { return dial->value; }, [dial, &sets](float v) { dial->value = v; ++sets; },
                     1.0f, 1);
    bool sequenceCall = false;
    tweens.Sequence()
        .Append(tweens.Scale(transform, 2, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { sequenceCall = true; });
    Frames(10);
    Destroy(object);
    Frames(1);
    const int setsBefore = sets;
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_TRUE(sequenceCall);  // the sequence goes on without the tween it lost
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, TweensMadeInACallbackRunAndPausedOnesWait) {
    ValueTo10().OnComplete([&] {
        tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 0.0f, 0.5f);
    });
    Frames(60);
    EXPECT_EQ(value, 10.0f);
    Frames(30);
    EXPECT_EQ(value, 0.0f);

    Tween paused = ValueTo10();
    paused.Pause();
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(paused.IsPlaying());
    paused.Play();
    Frames(60);
    EXPECT_EQ(value, 10.0f);
}

} // namespace

// The clocks: game time follows the time scale, real time does not; physics steps fall due at the
// fixed step of game time.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;

/// Counts its calls and keeps the step each call saw.
class StepWatcher : public Component {
public:
    int fixedCalls = 0;
    int updates = 0;
    std::vector<float> fixedSteps, frameSteps;
    std::vector<int> fixedCallsPerFrame;
    void FixedUpdate() override {
        ++fixedCalls;
        fixedSteps.push_back(Time::deltaTime());
    }
    void Update() override {
        ++updates;
        frameSteps.push_back(Time::deltaTime());
        fixedCallsPerFrame.push_back(fixedCalls);
        fixedCalls = 0;
    }
};

Routine WaitGame(double seconds, double& doneAtRealTime) {
    co_await WaitForSeconds(seconds);
    doneAtRealTime = Time::realtimeSinceStartup();
}

Routine WaitReal(double seconds, double& doneAtRealTime) {
    co_await WaitForSecondsRealtime(seconds);
    doneAtRealTime = Time::realtimeSinceStartup();
}

class TimeTest : public ::testing::Test {
protected:
    Engine engine;
    StepWatcher* watcher = GameObject::Create("Watcher")->AddComponent<StepWatcher>();
    void Frames(int count, double realStep = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine.RunFrame(realStep);
    }
};

TEST_F(TimeTest, BothClocksAndPhysicsStepsUnderEachTimeScale) {
    struct Case {
        float scale;
        double gameTimeAfterOneSecond;
        int physicsSteps;          // in one real second at the default step of 0.02
        double gameWaitDoneAt;     // real time at which WaitForSeconds(0.5) ends; < 0: never
    };
    const Case cases[] = {
        {1.0f, 1.0, 50, 0.5},
        {0.08f, 0.08, 4, 6.25},    // 0.5 s of game time takes 6.25 s of real time
        {0.0f, 0.0, 0, -1},
    };
    for (const Case& c : cases) {
        const double realStart = Time::realtimeSinceStartup();
        const double gameStart = Time::time();
        Time::SetTimeScale(c.scale);
        double gameDone = -1, realDone = -1;
        watcher->StartRoutine(WaitGame(0.5, gameDone));
        watcher->StartRoutine(WaitReal(0.5, realDone));
        watcher->fixedSteps.clear();
        watcher->frameSteps.clear();
        Frames(60);
        EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 1.0, 1e-6) << c.scale;
        EXPECT_NEAR(Time::time() - gameStart, c.gameTimeAfterOneSecond, 1e-5) << c.scale;
        EXPECT_EQ(static_cast<int>(watcher->fixedSteps.size()), c.physicsSteps) << c.scale;
        for (float step : watcher->fixedSteps) EXPECT_FLOAT_EQ(step, 0.02f) << "deltaTime in FixedUpdate";
        for (float step : watcher->frameSteps) EXPECT_FLOAT_EQ(step, c.scale / 60.0f) << "deltaTime in Update";
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
        EXPECT_NEAR(realDone - realStart, 0.5, 1e-6) << "real-time waits ignore the scale (" << c.scale << ")";

        Frames(60 * 6);
        if (c.gameWaitDoneAt < 0) EXPECT_LT(gameDone, 0) << "game-time waits stop while paused";
        else EXPECT_NEAR(gameDone - realStart, c.gameWaitDoneAt, 1.0 / 60.0 + 1e-6) << c.scale;
        watcher->StopAllRoutines();
    }
}

TEST(PhysicsStepTest, StepLengthIsSettable) {
    struct Case {
        float step;
        double realStep;
        std::vector<int> stepsPerFrame;  // over the first six frames
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1.0 / 60.0, {1, 1, 1, 1, 1, 1}},
        {0.01f, 1.0 / 60.0, {1, 2, 2, 1, 2, 2}},
        {0.05f, 1.0 / 60.0, {0, 0, 1, 0, 0, 1}},
        {0.02f, 0.1, {5, 5, 5, 5, 5, 5}},
        {0.02f, 1.0, {10, 10, 10, 10, 10, 10}},  // a stall gives at most a third of a second, ten steps
    };
    for (const Case& c : cases) {
        Engine engine;  // a fresh physics clock
        auto* watcher = GameObject::Create("Watcher")->AddComponent<StepWatcher>();
        Time::SetFixedDeltaTime(c.step);
        for (int i = 0; i < 6; ++i) engine.RunFrame(c.realStep);
        EXPECT_EQ(watcher->fixedCallsPerFrame, c.stepsPerFrame) << "step " << c.step << ", frame " << c.realStep;
        for (float step : watcher->fixedSteps) EXPECT_FLOAT_EQ(step, c.step);
    }
}

TEST_F(TimeTest, LongFramesAreClampedForGameTimeButNotRealTime) {
    Frames(1, 2.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
    EXPECT_EQ(Time::frameCount(), 1u);
}

} // namespace

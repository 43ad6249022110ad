// The level countdown: the limit taken from the current level, the 1 s start on real time, the
// MM:SS display that skips from 01:01 to 00:59, the stop while paused, the single time-up call
// with the display hidden, levels without a countdown, and a clock that counts up.
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/TimerHost.h"
#include "Menus/Timer.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Sniper::Timer;

/// Stands in for the gameplay hub: hands out the level and counts the time-up calls.
class HubStandIn final : public Component, public Sniper::TimerHost {
public:
    Ref<LevelScript> level;
    int timeUps = 0;
    double timeUpAt = -1;

    void Awake() override { RegisterAsTimerHost(); }
    LevelScript* CurrentLevelScript() const override { return level.Get(); }
    void OnTimeFinished() override {
        ++timeUps;
        timeUpAt = Time::realtimeSinceStartup();
    }
};

class TimerTest : public ::testing::Test {
protected:
    Engine engine;
    Level* record = GameObject::Create("Hunt_1")->AddComponent<Level>();
    HubStandIn* hub = nullptr;
    GameObject* display = GameObject::Create("TimerDisplay");
    GameObject* countdownText = GameObject::Create("Countdown", &display->transform());
    Text* text = countdownText->AddComponent<Text>();
    Timer* timer = nullptr;

    void SetUp() override {
        Log::Clear();
        GameObject* levelRoot = GameObject::Create("Level1");
        levelRoot->AddComponent<LevelScript>()->levelData = record;
        hub = GameObject::Create("GamePlayManager")->AddComponent<HubStandIn>();
        hub->level = levelRoot->GetComponent<LevelScript>();
        display->SetActive(false);  // the HUD shows it when play starts
        timer = countdownText->AddComponent<Timer>();
        timer->countdown = true;
        text->text = "--:--";
    }
    /// Shows the display, as the hub does for a timed level, and returns the real time it happened.
    double Show(int timeLimit) {
        record->timeLimit = timeLimit;
        display->SetActive(true);
        return Time::realtimeSinceStartup();
    }
    /// Runs frames of step seconds until the display hides or the limit of real seconds passes,
    /// keeping each new text the display shows.
    std::vector<std::string> RunAndWatch(double seconds, double step = 0.25) {
        std::vector<std::string> shown;
        const double end = Time::realtimeSinceStartup() + seconds;
        while (Time::realtimeSinceStartup() < end - 1e-9) {
            engine.RunFrame(step);
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
            if (!display->activeSelf()) break;
        }
        return shown;
    }
    void Run(double seconds, double step = 0.25) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i) engine.RunFrame(step);
    }
};

TEST_F(TimerTest, A95SecondLevelCountsDownWithoutShowingTheFullMinute) {
    const double shownAt = Show(95);
    const std::vector<std::string> shown = RunAndWatch(120);

    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "--:--");  // the clock waits 1 s of real time before it runs
    EXPECT_EQ(shown[1], "01:35");
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "01:00"), 0);
    const auto oneOhOne = std::find(shown.begin(), shown.end(), "01:01");
    ASSERT_NE(oneOhOne, shown.end());
    EXPECT_EQ(*(oneOhOne + 1), "00:59");
    // 01:35 down to 00:00 is 94 ticks of a whole second each.
    EXPECT_EQ(shown.size(), 1u + 95u);
    EXPECT_NEAR(hub->timeUpAt - shownAt, 1 + 94, 0.26);
    EXPECT_EQ(hub->timeUps, 1);
    EXPECT_FALSE(display->activeSelf());
    EXPECT_EQ(timer->min, 0);
    EXPECT_EQ(timer->sec, 0);
}

// At 60 frames a second a tick waits for a whole second and drops the excess, so the clock runs
// about as long as it shows.
TEST_F(TimerTest, AtSixtyFramesASecondTheClockTakesAbout94Seconds) {
    const double shownAt = Show(95);
    RunAndWatch(120, 1.0 / 60.0);

    EXPECT_EQ(hub->timeUps, 1);
    EXPECT_NEAR(hub->timeUpAt - shownAt, 1 + 94, 1.7);
}

TEST_F(TimerTest, TheLimitSetsMinutesAndSeconds) {
    Show(75);
    Run(1.25);

    EXPECT_EQ(timer->minutes, 1);
    EXPECT_EQ(timer->seconds, 15);
    EXPECT_TRUE(timer->startTimer);
    EXPECT_EQ(text->text, "01:15");
}

TEST_F(TimerTest, PausingStopsTheCountdown) {
    Show(95);
    Run(5.25);
    const std::string before = text->text;
    EXPECT_EQ(before, "01:31");

    Time::SetTimeScale(0);
    Run(30);
    EXPECT_EQ(text->text, before);

    Time::SetTimeScale(1);
    Run(1);
    EXPECT_EQ(text->text, "01:30");
}

// The pause screen hides the HUD that carries the clock; shown again, it carries on.
TEST_F(TimerTest, HidingAndShowingTheDisplayKeepsTheTimeLeft) {
    Show(95);
    Run(5.25);
    EXPECT_EQ(text->text, "01:31");
    display->SetActive(false);
    Run(10);
    display->SetActive(true);
    EXPECT_EQ(text->text, "01:31");
    Run(1);
    EXPECT_EQ(text->text, "01:30");
}

// The start waits on real time, so a clock shown while the game is paused is ready when play resumes.
TEST_F(TimerTest, TheStartDelayRunsOnRealTime) {
    Time::SetTimeScale(0);
    Show(30);
    Run(1.25);
    EXPECT_TRUE(timer->startTimer);
    EXPECT_EQ(text->text, "00:30");
}

TEST_F(TimerTest, ACountdownWithoutDisplayHidesItself) {
    countdownText->transform().SetParent(nullptr);
    countdownText->SetActive(false);
    record->timeLimit = 2;
    countdownText->SetActive(true);
    Run(10);

    EXPECT_EQ(hub->timeUps, 1);
    EXPECT_FALSE(countdownText->activeSelf());
    EXPECT_EQ(text->text, "00:00");
}

TEST_F(TimerTest, ALevelWithoutTimeLimitHasNoRunningClock) {
    for (int limit : {0, -10}) {
        Show(limit);
        Run(5);
        EXPECT_FALSE(timer->startTimer) << limit;
        EXPECT_EQ(text->text, "--:--") << limit;
        EXPECT_EQ(hub->timeUps, 0) << limit;
        display->SetActive(false);
    }
}

TEST_F(TimerTest, WithoutAHubTheClockStaysStillAndSaysWhy) {
    Destroy(&hub->gameObject());
    engine.RunFrame(0.25);
    Show(30);
    Run(5);

    EXPECT_FALSE(timer->startTimer);
    EXPECT_EQ(Log::CountContaining("Timer: no gameplay hub, countdown skipped"), 1u);
}

TEST_F(TimerTest, AClockThatCountsUpRunsFromZeroToTheLimit) {
    timer->countdown = false;
    Show(3);
    const std::vector<std::string> shown = RunAndWatch(10);

    EXPECT_EQ(shown, (std::vector<std::string>{"--:--", "00:00", "00:01", "00:02", "00:03"}));
    EXPECT_EQ(hub->timeUps, 1);
    EXPECT_FALSE(display->activeSelf());
}

} // namespace

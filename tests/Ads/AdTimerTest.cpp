// The countdown overlay before a free-hunt interstitial: the count on screen over real time, the
// frozen game, the banners and the interstitial it asks for, and its end.
#include <string>
#include <vector>

#include "Ads/AdTimer.h"
#include "AdsFixture.h"
#include "Menus/Timer.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Text.h"

namespace {

using AdsTesting::AdsFixture;

// Loads a scene holding only the countdown, switched off, with the ad service already running;
// each test starts the count by activating the overlay.
class AdTimerTest : public AdsFixture {
protected:
    Platform::GameObject* overlay = nullptr;
    Platform::Text* text = nullptr;

    void SetUp() override {
        StartAdService();
        assets.Write("scenes/AdTimerTest.json",
                     R"({"objects": [{"name": "AdTimer", "template": "prefabs/ads/AdTimer.json", "active": false}]})");
        // LoadNow reports a problem as text, so an empty string means the scene loaded.
        ASSERT_EQ(engine().scenes.LoadNow("AdTimerTest"), "");
        // The countdown template as the gameplay scene places it: switched off until the hub needs it.
        for (auto* root : Platform::SceneManager::ActiveScene()->roots())
            if (root->name() == "AdTimer") overlay = root;  // switched off, so Find does not see it
        ASSERT_NE(overlay, nullptr);
        text = overlay->GetComponent<AdTimer>()->timerText.Get();
        ASSERT_NE(text, nullptr);
    }
    // The object that is visible during the count is the overlay's first child, so the template's
    // child order matters here.
    Platform::GameObject& CountDisplay() { return overlay->transform().GetChild(0)->gameObject(); }
};

TEST_F(AdTimerTest, CountsThreeTwoOneZeroThenClearsOverFiveAndAHalfRealSeconds) {
    const double gameStart = Platform::Time::time();
    const double realStart = Platform::Time::realtimeSinceStartup();
    overlay->SetActive(true);
    EXPECT_EQ(Platform::Log::CountContaining(">>>>>>>>>>>>>>>"), 1u);
    EXPECT_EQ(Platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(CountDisplay().activeSelf());

    // Starts with the text set by activation itself and then records changes only, so "3" must be
    // there before any frame runs.
    std::vector<std::string> seen{text->text};
    double endedAt = 0;
    // The ten-second limit keeps a countdown that never ends from hanging the test.
    while (overlay->activeSelf() && Platform::Time::realtimeSinceStartup() - realStart < 10) {
        Frames(1);
        if (text->text != seen.back()) seen.push_back(text->text);
        // Real time drives the count, so game time must not move at all while the scale is 0.
        if (Platform::Time::timeScale() == 0) {
            EXPECT_EQ(Platform::Time::time(), gameStart);
        }
        if (!overlay->activeSelf()) endedAt = Platform::Time::realtimeSinceStartup() - realStart;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0", ""}));
    // Two frames at 60 per second allow about 0.033 seconds of slack.
    EXPECT_NEAR(endedAt, 5.5, 2 * frame);
    EXPECT_FALSE(CountDisplay().activeSelf());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
}

TEST_F(AdTimerTest, TheLevelCountdownStandsStillWhileTheAdCounts) {
    // A level's countdown at 1:30, running (as the hub starts it for a timed level).
    auto* clock = Platform::GameObject::Create("Clock")->AddComponent<Sniper::Timer>();
    clock->countdown = true;
    clock->min = 1;
    clock->sec = 30;
    clock->startTimer = true;
    Run(1.5);
    // Proves the clock was really ticking from its 90 seconds; otherwise the standstill below
    // would show nothing.
    ASSERT_LT(clock->min * 60 + clock->sec, 90);
    const int sec = clock->sec, min = clock->min;
    // The part-second is compared as well, since whole seconds alone could hide a small drift.
    const float part = clock->timer;

    overlay->SetActive(true);
    // Stops just short of the 5.5 seconds at which the overlay ends, so the freeze is checked over
    // nearly its whole length.
    Run(5.4);
    EXPECT_EQ(clock->sec, sec);
    EXPECT_EQ(clock->min, min);
    EXPECT_EQ(clock->timer, part);
    // About 0.1 seconds finish the overlay, which leaves the clock almost three seconds to move
    // on.
    Run(3);
    EXPECT_NE(clock->min * 60 + clock->sec, min * 60 + sec);  // running again
}

TEST_F(AdTimerTest, SwapsTheBannersAndAsksForTheInterstitialAtThree) {
    // A banner at placement 6 is up beforehand, so the test can see it give way to the rectangle
    // and come back at the same placement.
    AdsUtility::showBanner(6, AdsUtility::BannerViewNormal);
    overlay->SetActive(true);
    EXPECT_FALSE(AdsUtility::BannerViewNormal->shown());
    EXPECT_TRUE(AdsUtility::BannerViewRectangle->shown());
    EXPECT_EQ(AdsUtility::BannerViewRectangle->placement(), 2);
    Run(4.05);
    EXPECT_EQ(Requests("interstitial", 3), 1);
    EXPECT_NE(ads().interstitial(), nullptr);
    // Brings the total to 5.55 seconds, just past the end of the count.
    Run(1.5);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(AdsUtility::BannerViewRectangle->shown());
    EXPECT_TRUE(AdsUtility::BannerViewNormal->shown());
    EXPECT_EQ(AdsUtility::BannerViewNormal->placement(), 6);
    // One request comes from the test's own showBanner and one from the banner's return.
    EXPECT_EQ(Requests("banner", 6), 2);
}

TEST_F(AdTimerTest, TheGameResumesOnTimeWhenNoInterstitialIsReady) {
    ads().SetPlacementFilled(3, false);
    overlay->SetActive(true);
    Run(5.5);
    EXPECT_EQ(ads().interstitial(), nullptr);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
}

TEST_F(AdTimerTest, SwitchingOnAgainWhileCountingLeavesTheRunningCountAlone) {
    overlay->SetActive(true);
    Run(1.5);
    ASSERT_EQ(text->text, "2");
    // Toggling the component runs its enable step again 1.5 seconds into the count.
    overlay->GetComponent<AdTimer>()->SetEnabled(false);
    overlay->GetComponent<AdTimer>()->SetEnabled(true);
    EXPECT_EQ(text->text, "2");
    // Makes 5.5 seconds since the first activation; a count restarted at 1.5 would still have the
    // overlay up here.
    Run(4.0);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Requests("interstitial", 3), 1);
}

} // namespace

// The watch-a-video helper: which reward a button chose, paying it when the rewarded video shows,
// the level-skip latch, and the analytics events the payouts send.
#include <memory>

#include "Ads/VardoAdSdkHelper.h"
#include "AdsFixture.h"
#include "Gameplay/GamePlayManager.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"

namespace {

using AdsTesting::AdsFixture;
using Platform::Log;

// Builds in code the objects a payout touches, then has the helper pay either through a button
// press, which needs a loaded rewarded video, or through a direct call of RewardUser. The helper's
// index carries the choice between the two: -1 for none, 0 for coins, 1 for a level skip. Results
// are read from the coin total, the log and the event counts. Header, sound manager and session
// are static state, so TearDown resets them. The fixture further down repeats the skip in the real
// gameplay scene.
class RewardTest : public AdsFixture {
protected:
    HeaderFooter* header = nullptr;
    SoundManager* sound = nullptr;
    VardoAdSdkHelper* helper = nullptr;

    void SetUp() override {
        auto tone = Platform::AudioClip::Generate("Tone", 48000, 3.0, [](double) { return 0.25f; });
        engine().System<Platform::Audio>().AddClip(tone);
        // Stored before the header is created, so that its total starts at 250, the base of the
        // sums in the tests.
        Platform::Preferences::SetInt("Coins", 250);

        header = Platform::GameObject::Create("Header")->AddComponent<HeaderFooter>();
        auto* soundObject = Platform::GameObject::Create("Sound");
        // The object stays inactive until the coin source and its clip are in place, so the sound
        // manager does not come alive half wired.
        soundObject->SetActive(false);
        sound = soundObject->AddComponent<SoundManager>();
        auto* coins =
            Platform::GameObject::Create("Coins", &soundObject->transform())->AddComponent<Platform::AudioSource>();
        // Otherwise switching the object on could start the sound before a payout asks for it.
        coins->playOnAwake = false;
        coins->SetClip(tone);
        sound->coins = coins;
        soundObject->SetActive(true);
        helper = Platform::GameObject::Create("CoinPanel")->AddComponent<VardoAdSdkHelper>();

        StartAdService();
        CustomAnalytics::AnalyticsOKToUse = true;  // as after a successful dependency check
        // The level number ends up in the name of the skip event, which the tests expect to finish
        // in 4.
        SessionManager::currentLevelNumber = 4;
    }
    // The instance pointers would otherwise still refer to this test's objects when the next test
    // starts.
    void TearDown() override {
        HeaderFooter::Instance = nullptr;
        SoundManager::Instance = nullptr;
        SessionManager::SetInitialValues();
    }
    void WaitForRewardedVideo() {
        ads().LoadRewarded(4);
        Run(ads().settings().rewardedLoadSeconds + 0.1);
        ASSERT_TRUE(ads().IsRewardedVideoAvailable(4));
    }
};

TEST_F(RewardTest, ACoinVideoPaysExactlyOneHundredAndPlaysTheCoinSoundOnceAQuarterSecondLater) {
    WaitForRewardedVideo();
    helper->WatchVideoButtonClicked(0);
    EXPECT_EQ(helper->index, 0);
    // The payment happens inside the click itself: 250 + 100 = 350 before another frame has run.
    EXPECT_EQ(header->TotalCoins(), 350);
    EXPECT_EQ(Platform::Preferences::GetInt("Coins"), 350);

    Platform::AudioSource& coins = *sound->coins;
    // 0.2 s is still short of the quarter-second delay, so the sound must be silent here.
    Run(0.2);
    EXPECT_FALSE(coins.isPlaying());
    // -1 lies below every playback position, so the first playing frame is not taken for a
    // restart. After that, a position lower than the last one means the clip began again.
    float last = -1;
    int restarts = 0, playingFrames = 0;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: the sound must start once and never again
        Frames(1);
        if (!coins.isPlaying()) continue;
        ++playingFrames;
        if (coins.time() < last) ++restarts;
        last = coins.time();
    }
    // Proves the loop saw the sound at all, without which zero restarts would mean nothing.
    EXPECT_GT(playingFrames, 0);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(header->TotalCoins(), 350);  // no count-up on top
    EXPECT_EQ(hooks().AnalyticsCount("Watch_Video_To_Get_Coins_Clicked"), 1);
}

TEST_F(RewardTest, ACoinVideoWithNoneReadyPaysNothingAndStartsALoad) {
    helper->WatchVideoButtonClicked(0);
    Run(0.5);
    EXPECT_EQ(header->TotalCoins(), 250);
    EXPECT_FALSE(ads().rewardedVideoShowing());
    EXPECT_EQ(hooks().AnalyticsCount("Watch_Video_To_Get_Coins_Clicked"), 0);
    // With the half second already run, this ends 0.5 s after the load time counted from the
    // press.
    Run(ads().settings().rewardedLoadSeconds);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(4));  // the load the press started
}

TEST_F(RewardTest, OnlyTheHelperWhoseButtonWasPressedPaysAndAHelperSwitchedOffHearsNothing) {
    auto* idle = Platform::GameObject::Create("SkipPanel")->AddComponent<VardoAdSdkHelper>();
    auto* off = Platform::GameObject::Create("Hidden")->AddComponent<VardoAdSdkHelper>();
    // With index 0 this helper would pay coins if it heard the video, and the total would be 450
    // instead of 350.
    off->index = 0;
    off->gameObject().SetActive(false);
    WaitForRewardedVideo();
    helper->WatchVideoButtonClicked(0);
    EXPECT_EQ(idle->index, -1);
    EXPECT_EQ(header->TotalCoins(), 350);
}

TEST_F(RewardTest, TwoSkipReportsWithinTenSecondsSkipOneLevel) {
    helper->index = 1;
    helper->RewardUser();
    Run(5);
    helper->RewardUser();
    EXPECT_TRUE(helper->once);
    EXPECT_EQ(hooks().AnalyticsCount("Watch_Video_On_Skip_Clicked_On_Level_number_4"), 1);
    // There is no level in this test, so a skip gets only as far as this log line, and its count
    // tells how many skips were tried.
    EXPECT_EQ(Log::CountContaining("No gameplay manager to skip the level."), 1u);

    // 5 + 5.1 = 10.1 s since the first report, just past the ten-second latch.
    Run(5.1);  // ten seconds of game time after the first: the latch opens again
    EXPECT_FALSE(helper->once);
    helper->RewardUser();
    EXPECT_EQ(hooks().AnalyticsCount("Watch_Video_On_Skip_Clicked_On_Level_number_4"), 2);
}

TEST_F(RewardTest, TheSkipLatchRunsOnGameTimeSoAPauseHoldsIt) {
    helper->index = 1;
    helper->RewardUser();
    Platform::Time::SetTimeScale(0);
    // Twelve real seconds would be enough to open the latch, but at time scale 0 no game time
    // passes. The full ten seconds are therefore still to run after the scale returns to 1.
    Run(12);
    EXPECT_TRUE(helper->once);
    Platform::Time::SetTimeScale(1);
    Run(10.1);
    EXPECT_FALSE(helper->once);
}

TEST_F(RewardTest, AnUnchosenRewardPaysNothingAndTheLastChoiceIsPaidAgain) {
    helper->RewardUser();  // index -1
    EXPECT_EQ(header->TotalCoins(), 250);
    helper->index = 0;
    // Paying does not clear the index, so the second call pays again: 250 + 100 + 100 = 450.
    helper->RewardUser();
    helper->RewardUser();
    EXPECT_EQ(header->TotalCoins(), 450);
    EXPECT_EQ(hooks().AnalyticsCount("Watch_Video_To_Get_Coins_Clicked"), 2);
}

} // namespace

namespace {

// Calls RewardUser directly in a loaded level, so no video has to be ready and a gameplay manager
// is there to carry out the skip.
class SkipInGameplayTest : public AdsFixture {};

TEST_F(SkipInGameplayTest, TwoSkipReportsInALevelMoveOnOneLevel) {
    Platform::GeneratedContent::RegisterAll();
    SessionManager::SetInitialValues();
    ASSERT_EQ(engine().scenes.LoadNow("GamePlayScene"), "");
    Frames(3);
    ASSERT_NE(GamePlayManager::instance, nullptr);
    auto* helper = Platform::GameObject::Create("FailScreenOffer")->AddComponent<VardoAdSdkHelper>();
    helper->index = 1;
    // Read before the first report. A second skip getting past the latch one frame later would
    // make the level two higher, not one.
    const int level = SessionManager::currentLevelNumber;
    helper->RewardUser();
    Frames(1);
    helper->RewardUser();
    EXPECT_EQ(SessionManager::currentLevelNumber, level + 1);
    EXPECT_EQ(SessionManager::loadingSceneIndex, SessionManager::SceneNameEnum::GamePlayScene);
    // The session values are static, so the raised level would otherwise reach later tests.
    SessionManager::SetInitialValues();
}

} // namespace

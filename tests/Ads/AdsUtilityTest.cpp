// The ad front: the every-third interstitial rule, banner views (missing ones logged), the rewarded
// video's availability and load, the mail and store links, and the ad service's own timing.
#include <filesystem>
#include <vector>

#include "Ads/Services/AdsUtility.h"
#include "Ads/VardoAdSdkHelper.h"
#include "AdsFixture.h"
#include "Menus/Session/GameConfig.h"
#include "Platform/Core/DataFolder.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Services/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

namespace {

using AdsTesting::AdsFixture;
using Platform::Log;

// Records the outcome of interstitial requests from before the service starts, so tests can
// compare the placements that showAd really passed on with those they asked for.
class AdsUtilityTest : public AdsFixture {
protected:
    /// Placements the service was asked to show, in order, whether or not an ad was ready.
    std::vector<int> shown;
    void SetUp() override {
        ads().onInterstitialShown.Add([this](int placement) { shown.push_back(placement); });
        // Failures go into the same list, because a request made while nothing can show still
        // reveals which placement was chosen.
        ads().onInterstitialFailedToShow.Add([this](int placement) { shown.push_back(placement); });
    }
};

TEST_F(AdsUtilityTest, EveryThirdInterstitialRequestGoesToPlacementZero) {
    StartAdService();
    const std::vector<int> asked{6, 6, 6, 2, 3, 6, 0};
    for (int placement : asked) AdsUtility::showAd(placement);
    // The third and sixth requests are redirected to 0, whatever they asked for: 6 becomes 0 at
    // both positions. The seventh asked for 0 itself.
    EXPECT_EQ(shown, (std::vector<int>{6, 6, 0, 2, 3, 0, 0}));
    // Seven requests are two full rounds of three plus one, which leaves the counter at 1.
    EXPECT_EQ(AdsUtility::ad_Counter, 1);
    // Two redirected requests and the explicit last one make three at placement 0; of the four
    // that asked for 6, only the first two reached it.
    EXPECT_EQ(Requests("interstitial", 0), 3);
    EXPECT_EQ(Requests("interstitial", 6), 2);
}

TEST_F(AdsUtilityTest, ThreeRequestsAtSixShowSixSixZeroAndResetTheCounter) {
    StartAdService();
    for (int i = 0; i < 3; ++i) AdsUtility::showAd(6);
    EXPECT_EQ(shown, (std::vector<int>{6, 6, 0}));
    // Back at 0 after the redirect, so a new round of three begins with the next request.
    EXPECT_EQ(AdsUtility::ad_Counter, 0);
}

TEST_F(AdsUtilityTest, AHouseAdShowsFullScreenAndClosesByItselfOrByItsButton) {
    StartAdService();
    std::vector<int> closed;
    ads().onInterstitialClosed.Add([&](int placement) { closed.push_back(placement); });

    AdsUtility::showAd(2);
    Frames(1);
    ASSERT_NE(ads().interstitial(), nullptr);
    Platform::GameObject* panel = Platform::GameObject::Find("/AdOverlay/Interstitial");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    // One frame has already passed since the ad appeared, so running its full length takes it past
    // its end.
    Run(ads().settings().interstitialSeconds);
    EXPECT_EQ(ads().interstitial(), nullptr);
    // The panel is only deactivated when the ad ends, so the pointer found earlier can still be
    // used.
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(closed, std::vector<int>{2});

    AdsUtility::showAd(6);
    Frames(1);
    auto* close = Platform::GameObject::Find("/AdOverlay/Interstitial/Close")->GetComponent<Platform::Button>();
    // No frame runs between the press and the checks: the button has to close the ad and raise the
    // closed event at once.
    close->Press();
    EXPECT_EQ(ads().interstitial(), nullptr);
    EXPECT_EQ(closed, (std::vector<int>{2, 6}));
}

TEST_F(AdsUtilityTest, AnEmptyPlacementOrAServiceNotYetReadyFailsToShow) {
    std::vector<int> failed;
    ads().onInterstitialFailedToShow.Add([&](int placement) { failed.push_back(placement); });
    AdsUtility::showAd(2);  // before the service has started
    StartAdService();
    // An unfilled placement has no ad to give even though the service is ready, which separates
    // this failure from the first one.
    ads().SetPlacementFilled(6, false);
    AdsUtility::showAd(6);
    EXPECT_EQ(failed, (std::vector<int>{2, 6}));
    EXPECT_EQ(ads().interstitial(), nullptr);
    EXPECT_EQ(Requests("interstitial", 2), 1);  // requests are recorded even when nothing shows
}

// The service is deliberately not started here, because StartAdService also creates the banner
// views and this test needs them null.
TEST_F(AdsUtilityTest, MissingBannerViewsAreLoggedAndSkipped) {
    AdsUtility::showBanner(0, AdsUtility::BannerViewNormal);
    AdsUtility::hideBanner(AdsUtility::BannerViewRectangle);
    EXPECT_EQ(Log::CountContaining("Banner Object is Null, Cannot show BannerAds. "), 1u);
    EXPECT_EQ(Log::CountContaining("Cannot Hide Banner, Object is Null"), 1u);
    // The normal hiding message must not appear for a null view, so the null check has to come
    // before it.
    EXPECT_EQ(Log::CountContaining("Hiding Banner in Utils."), 0u);
    EXPECT_EQ(Requests("banner", 0), 0);
}

TEST_F(AdsUtilityTest, BannerViewsAreMadeOnceAndShowAtTheirPlacementsSlot) {
    StartAdService();
    const auto normal = AdsUtility::BannerViewNormal;
    // StartAdService has already made the views, so this second call must keep the same objects.
    // It still logs, which is why the message is expected twice.
    AdsUtility::initBannerObjects();
    EXPECT_EQ(AdsUtility::BannerViewNormal, normal);
    EXPECT_NE(AdsUtility::BannerViewNormal, AdsUtility::BannerViewRectangle);
    EXPECT_EQ(Log::CountContaining("Banner Views are Initiated."), 2u);

    AdsUtility::showBanner(6, AdsUtility::BannerViewNormal);
    Frames(1);
    EXPECT_TRUE(normal->shown());
    EXPECT_EQ(normal->placement(), 6);
    EXPECT_EQ(Requests("banner", 6), 1);
    // The overlay object's name ends in the view's id, not in its placement.
    auto* banner = Platform::GameObject::Find("/AdOverlay/Banner" + std::to_string(normal->id()));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    // Placement 6 sits along the bottom of the screen (services.json), clear of the HUD.
    EXPECT_EQ(banner->GetComponent<Platform::RectTransform>()->anchorMin, (Platform::Vector2{0.5f, 0}));

    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
    Frames(1);
    EXPECT_FALSE(normal->shown());
    // Hiding switches the object off without destroying it, so the earlier pointer remains usable.
    EXPECT_FALSE(banner->activeInHierarchy());
    EXPECT_EQ(Log::CountContaining("Hiding Banner in Utils."), 1u);
}

TEST_F(AdsUtilityTest, ABannerOnScreenRefreshesOnItsOwnClockAndAHiddenOneDoesNot) {
    StartAdService();
    std::vector<int> refreshed;
    ads().onBannerRefreshed.Add([&](int placement) { refreshed.push_back(placement); });
    const double every = ads().settings().bannerRefreshSeconds;
    AdsUtility::showBanner(0, AdsUtility::BannerViewNormal);
    Frames(1);
    auto* label = Platform::GameObject::Find("/AdOverlay/Banner" + std::to_string(AdsUtility::BannerViewNormal->id()) +
                                             "/Label")->GetComponent<Platform::Text>();
    // Kept as a copy, since the label's text is expected to change with the refresh.
    const std::string first = label->text;
    Run(every - 0.5);
    AdsUtility::showBanner(0, AdsUtility::BannerViewNormal);  // shown again: its clock goes on
    // The two runs add up to 0.1 seconds more than one refresh period. If showing the banner again
    // restarted its clock, only 0.6 seconds would count and no refresh would be seen.
    Run(0.6);
    EXPECT_EQ(refreshed, std::vector<int>{0});
    EXPECT_NE(label->text, first);
    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
    // Two whole periods pass while hidden, so a clock still running would add at least one more
    // entry.
    Run(every * 2);
    EXPECT_EQ(refreshed, std::vector<int>{0});
}

TEST_F(AdsUtilityTest, ABannerNeverTakesAPressFromTheGamesButtonUnderItAHouseAdDoesWhileItShows) {
    StartAdService();
    auto* canvasObject = Platform::GameObject::Create("Menu");
    canvasObject->AddComponent<Platform::Canvas>();
    auto* buttonObject = Platform::GameObject::Create("Play", &canvasObject->transform());
    auto* rect = buttonObject->AddComponent<Platform::RectTransform>();
    // Anchors and pivot at the bottom centre put the button on the lower edge of the screen, right
    // where the banner strip lies.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0};
    rect->sizeDelta = {400, 80};
    buttonObject->AddComponent<Platform::Image>();
    int clicks = 0;
    buttonObject->AddComponent<Platform::Button>()->onClick.AddListener([&] { ++clicks; });

    AdsUtility::showBanner(0, AdsUtility::BannerViewNormal);  // a strip along the bottom, over the button
    Frames(1);
    const Platform::Vector2 point = rect->ScreenRect().Center();
    // Press and release fall in separate frames, so the input is processed in between as it would
    // be for a real tap.
    auto tap = [&] {
        auto& input = Platform::InterfaceInput::Current();
        input.PointerDown(point);
        Frames(1);
        input.PointerUp(point);
        Frames(1);
    };
    tap();
    EXPECT_EQ(clicks, 1);

    // A house ad covers the whole screen while it shows, and takes the press; gone, it takes none.
    AdsUtility::showAd(2);
    Frames(1);
    // The count has to stay at 1, as the house ad takes this tap.
    tap();
    EXPECT_EQ(clicks, 1);
    ads().CloseInterstitial();
    Frames(1);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdsUtilityTest, ACoinVideoWithNoneReadyStartsALoadThatTakesTime) {
    StartAdService();
    // The false answer also starts the load; without this call the waits below would have nothing
    // to wait for.
    EXPECT_FALSE(AdsUtility::showRewardedVideo());
    EXPECT_EQ(Log::CountContaining("Rewarded Button Clicked... showRewardedVideo"), 1u);
    // This message belongs to the path where a video is available, so it must be missing on the
    // first try and appear once on the second.
    EXPECT_EQ(Log::CountContaining("IsRewardedVideoAvailable 4"), 0u);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(4));
    // The checks bracket the load time, from half a second before it to 0.1 seconds after it.
    Run(ads().settings().rewardedLoadSeconds - 0.5);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(4));
    Run(0.6);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(4));

    int shownEvents = 0;
    ads().onRewardedVideoShown.Add([&](int) { ++shownEvents; });
    EXPECT_TRUE(AdsUtility::showRewardedVideo());
    // The shown event is raised within the call itself, before any frame runs.
    EXPECT_EQ(shownEvents, 1);
    EXPECT_TRUE(ads().rewardedVideoShowing());
    EXPECT_EQ(Log::CountContaining("Rewarded Button Clicked... IsRewardedVideoAvailable 4"), 1u);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable(4));  // the next one is loading
    Frames(1);
    auto* count = Platform::GameObject::Find("/AdOverlay/RewardedVideo/Countdown")->GetComponent<Platform::Text>();
    EXPECT_EQ(count->text, "4");
    Run(ads().settings().rewardedSeconds);
    EXPECT_FALSE(ads().rewardedVideoShowing());
    // The next load began when this video was shown, so this holds only while the load time in the
    // settings is no longer than the video.
    EXPECT_TRUE(ads().IsRewardedVideoAvailable(4));
}

TEST_F(AdsUtilityTest, AnEmptyRewardedPlacementNeverComesReady) {
    StartAdService();
    ads().SetPlacementFilled(4, false);
    EXPECT_FALSE(AdsUtility::showRewardedVideo());
    // Waits a second beyond the normal load time, so a false answer afterwards means the load
    // never succeeds, not that it is still under way.
    Run(ads().settings().rewardedLoadSeconds + 1);
    EXPECT_FALSE(AdsUtility::showRewardedVideo());
    EXPECT_FALSE(ads().rewardedVideoShowing());
}

TEST_F(AdsUtilityTest, LinksAreEscapedWithSpacesAsPercentTwenty) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Please Type Your Feedback Below", "Please%20Type%20Your%20Feedback%20Below"},
        {"a+b&c=d?", "a%2Bb%26c%3Dd%3F"},
        {"Issues With: Sniper", "Issues%20With%3A%20Sniper"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(AdsUtility::MyEscapeURL(text), escaped) << text;

    AdsUtility::sendFeedbackEmail("help@example.org");
    ASSERT_FALSE(Platform::Device::openedURLs().empty());
    const std::string mail = Platform::Device::openedURLs().back();
    EXPECT_EQ(mail.rfind("mailto:help@example.org?subject=Issues%20With%3A%20", 0), 0u) << mail;
    EXPECT_NE(mail.find("%20Platform%3A%20Linux&body=Please%20Type%20Your%20Feedback%20Below"), std::string::npos)
        << mail;

    // The store pages come from the game's configuration.
    AdsUtility::openRateApp();
    EXPECT_EQ(Platform::Device::openedURLs().back(), GameConfig::Current().OwnStorePage());
    VardoAdSdkHelper::MoreApps();
    EXPECT_EQ(Platform::Device::openedURLs().back(), GameConfig::Current().developerPage);
}

// Uses the bare fixture because AdsUtilityTest already calls ads() in SetUp, whereas a test here
// can write its settings file before the first such call.
class ServiceSettingsTest : public AdsFixture {};

TEST_F(ServiceSettingsTest, ABadSettingsFileIsNamedWithThePlaceAndTheDefaultsKept) {
    assets.Write("data/services.json", R"({"ads": {"interstitialSeconds": "long"},
                                          "analytics": {"dependencyStatus": 2, "fileName": "../outside.jsonl"}})");
    // A string where a number belongs must leave the built-in value, taken here from a
    // default-constructed Settings so the test does not repeat the number.
    EXPECT_EQ(ads().settings().interstitialSeconds, Platform::AdService::Settings{}.interstitialSeconds);
    EXPECT_EQ(Log::CountContaining("services.json] ads.interstitialSeconds: wrong value"), 1u);
    // The file gives 2, yet 0 is expected, although the value is a number.
    EXPECT_EQ(analytics().settings().dependencyStatus, 0);
    EXPECT_EQ(Log::CountContaining("services.json] analytics.fileName: must be a plain file name"), 1u);
    // The rejected name would have climbed one level up; the event file must lie directly in the
    // data folder.
    EXPECT_EQ(std::filesystem::path(analytics().eventFile()).parent_path(), data.root);
}

// Analytics lines appended to the store (or among the kept sounds) would damage the player's files.
TEST_F(ServiceSettingsTest, TheAnalyticsFileCannotBeOneOfTheGamesOwnFiles) {
    assets.Write("data/services.json", R"({"analytics": {"dependencyStatus": 2, "fileName": "prefs.sqlite"}})");
    EXPECT_EQ(analytics().settings().dependencyStatus, 0);
    EXPECT_EQ(Log::CountContaining("services.json] analytics.fileName: 'prefs.sqlite' is one of the game's own files"), 1u);
    EXPECT_NE(std::filesystem::path(analytics().eventFile()).filename(), "prefs.sqlite");
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite.corrupt-20270101-000000", "generated"})
        EXPECT_TRUE(Platform::DataFolder::IsGameFile(name)) << name;
    EXPECT_FALSE(Platform::DataFolder::IsGameFile("analytics.jsonl"));
}

TEST_F(ServiceSettingsTest, ADeeplyNestedSettingsFileIsNamedAndTheDefaultsKept) {
    assets.Write("data/services.json", R"({"analytics": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_EQ(analytics().settings().dependencyStatus, 0);
    EXPECT_EQ(Log::CountContaining("services.json] line 1, column 78: nested more than 64 levels deep; keeps its defaults"), 1u)
        << Log::Last();
}

TEST_F(ServiceSettingsTest, TheShippedSettingsPlaceEveryBannerPlacement) {
    const std::vector<std::pair<int, std::string>> slots{{0, "bottom"}, {1, "bottom"}, {2, "left"}, {6, "bottom"}};
    // No overlay file is written in this test, so the slots come from the shipped settings. The
    // placement is printed on failure to show which entry is wrong.
    for (const auto& [placement, anchor] : slots)
        EXPECT_EQ(ads().BannerSlotFor(placement).anchor, anchor) << placement;
    EXPECT_TRUE(ads().PlacementFilled(2));
}

} // namespace

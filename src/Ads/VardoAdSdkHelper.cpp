#include "Ads/VardoAdSdkHelper.h"

#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Gameplay/GamePlayManager.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/AdService.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT(VardoAdSdkHelper);

namespace {
enum Reward : int { Coins = 0, LevelSkip = 1 };
constexpr double coinsSoundDelay = 0.25;  // real seconds
constexpr double skipLatchSeconds = 10;   // game seconds
} // namespace

void VardoAdSdkHelper::Bind(Platform::Binder& binder) {
    binder("index", index)("once", once);
    binder.Operation("WatchVideoButtonClicked", this, &VardoAdSdkHelper::WatchVideoButtonClicked)
        .Operation("RewardUser", this, &VardoAdSdkHelper::RewardUser)
        .Operation("ShowAd", this, &VardoAdSdkHelper::ShowAdCall)
        .Operation("LogScreen", this, &VardoAdSdkHelper::LogScreenCall)
        .Operation("RateApp", this, &VardoAdSdkHelper::RateAppCall)
        .Operation("MoreApps", this, &VardoAdSdkHelper::MoreAppsCall);
}

void VardoAdSdkHelper::OnEnable() {
    auto& event = Platform::AdService::Current().onRewardedVideoShown;
    // The handler captures this, so the connection is kept in rewarded_ and dropped in OnDisable;
    // a disabled helper therefore pays nothing.
    rewarded_ = Platform::ScopedConnection(event, event.Add([this](int) { RewardUser(); }));
}

void VardoAdSdkHelper::OnDisable() { rewarded_.Reset(); }

void VardoAdSdkHelper::WatchVideoButtonClicked(int i) {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    // Must be set before the video is requested, because RewardUser has no other way to know which
    // reward was asked for.
    index = i;
    AdsUtility::showRewardedVideo();
}

void VardoAdSdkHelper::RewardUser() {
    // With index still at -1 neither branch matches and nothing is paid. A coin reward adds
    // rewardCoins to the current total, so 250 becomes 350.
    if (index == Coins) {
        if (HeaderFooter* header = HeaderFooter::Instance)
            header->SetTotalCoins(header->TotalCoins() + rewardCoins);
        else
            Platform::Log::Write("No header to pay the rewarded coins to.");
        StartRoutine(PlayCoinsSoundLater());
        CustomAnalytics::logDesignEvent("Watch Video To Get Coins Clicked");
    } else if (index == LevelSkip) {
        // Further shown events within the latch time end here, so one skip is not paid several
        // times. The coin branch has no such latch.
        if (once) return;
        once = true;
        if (GamePlayManager* manager = GamePlayManager::instance)
            manager->WatchVideoToSkipLevel();
        else
            Platform::Log::Write("No gameplay manager to skip the level.");
        StartRoutine(ClearOnceLater());
        CustomAnalytics::logDesignEvent("Watch Video On Skip Clicked On Level number " +
                                        std::to_string(SessionManager::currentLevelNumber));
    }
}

Platform::Routine VardoAdSdkHelper::PlayCoinsSoundLater() {
    // Real time lets the sound play even while the game is paused with a time scale of 0.
    co_await Platform::WaitForSecondsRealtime(coinsSoundDelay);
    if (SoundManager* sound = SoundManager::Instance) sound->Coins();
}

Platform::Routine VardoAdSdkHelper::ClearOnceLater() {
    // Game time: the latch does not run down while the time scale is 0.
    co_await Platform::WaitForSeconds(skipLatchSeconds);
    once = false;
}

void VardoAdSdkHelper::ShowAd(int index) { AdsUtility::showAd(index); }
void VardoAdSdkHelper::LogScreen(std::string_view log) { AdsUtility::log(log); }
void VardoAdSdkHelper::RateApp() { AdsUtility::openRateApp(); }
void VardoAdSdkHelper::MoreApps() {
    // The page comes from the game's configuration; when none is set, the request is logged and no
    // link is opened.
    const std::string& page = GameConfig::Current().developerPage;
    if (page.empty()) {
        AdsUtility::log("No developer page configured, cannot show more apps.");
        return;
    }
    Platform::Device::OpenURL(page);
}

#pragma once
#include <string>
#include <string_view>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// Behind the watch-a-video buttons: remembers which reward the last button asked for and pays it
/// each time the ad service reports a rewarded video on screen.
class VardoAdSdkHelper final : public Platform::Component {
public:
    /// Reward chosen by the last watch-a-video button: 0 coins, 1 level skip; -1 none yet.
    int index = -1;
    /// Level-skip latch: set while a skip is being paid, cleared 10 s of game time later.
    bool once = false;

    /// Coins one rewarded video pays.
    static constexpr int rewardCoins = 100;

    /// A watch-a-video button: click sound, remembers the reward, asks for the video.
    void WatchVideoButtonClicked(int i);
    /// Pays the reward chosen last (run on every enabled helper when a rewarded video shows).
    void RewardUser();

    // Static forwarders for screens that only need the ad front.
    static void ShowAd(int index);
    static void LogScreen(std::string_view log);
    static void RateApp();
    /// Opens the maker's developer page in the app store.
    static void MoreApps();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Scene wiring and scripts reach the static forwarders through these.
    void ShowAdCall(int placement) { ShowAd(placement); }
    void LogScreenCall(std::string log) { LogScreen(log); }
    void RateAppCall() { RateApp(); }
    void MoreAppsCall() { MoreApps(); }
    Platform::Routine PlayCoinsSoundLater();
    Platform::Routine ClearOnceLater();
    Platform::ScopedConnection rewarded_;
};

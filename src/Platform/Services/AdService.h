#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Event.h"
#include "Platform/Services/AdOverlay.h"
#include "Platform/Services/BannerView.h"

namespace Platform {

/// The ad-mediation service, offline and private: it never uses the network. Interstitials are
/// the game's own house ads shown full screen; banners are strips at a placement's position; the
/// rewarded video is a short countdown overlay. Timings, which placements have an ad ready and
/// where each placement sits come from assets/data/services.json. Every request is recorded in
/// DriverHooks for the script driver. One service per engine; clocks are real time.
class AdService final : public EngineSystem {
public:
    AdService();
    ~AdService() override;
    static AdService& Current();

    // ---- events (raised on the main loop) ----
    Event<> onInitialized;
    Event<int> onInterstitialShown, onInterstitialFailedToShow, onInterstitialClosed, onInterstitialClicked;
    Event<int> onBannerShown, onBannerFailedToShow, onBannerClicked, onBannerRefreshed;
    Event<int> onNativeShown, onNativeFailedToShow, onNativeClicked;
    /// A rewarded video is on screen (raised when it appears).
    Event<int> onRewardedVideoShown;
    Event<int> onRewardedVideoClosed;

    // ---- operations the game calls ----
    /// Starts the service; onInitialized follows after the configured start-up time.
    void Initialize(bool consent);
    /// Starts the service again with a new consent answer, as on its first start: rewarded videos
    /// loaded under the old answer are dropped and onInitialized follows after the start-up time.
    /// Before any Initialize it is Initialize.
    void Restart(bool consent);
    bool initializeRequested() const { return initializeRequested_; }
    bool initialized() const { return initialized_; }
    bool consent() const { return consent_; }

    /// Shows a house ad full screen if the placement has one ready; otherwise raises failed-to-show.
    void ShowInterstitial(int placement);
    std::shared_ptr<BannerView> CreateBannerView();
    void ShowBanner(int placement, BannerView& view);
    void HideBanner(BannerView& view);
    /// A loaded rewarded video waits at the placement.
    bool IsRewardedVideoAvailable(int placement) const;
    /// Starts loading a rewarded video for the placement (does nothing while one loads or waits).
    void LoadRewarded(int placement);
    /// Shows the waiting rewarded video; nothing when none is loaded.
    void ShowRewardedVideo(int placement);

    // ---- what is on screen (for drawing, tests and the driver) ----
    struct Interstitial {
        int placement = -1;
        int houseAd = 0;         // which of the game's own ads
        double closesAt = 0;     // real time
    };
    /// The interstitial on screen, or nullptr.
    const Interstitial* interstitial() const { return interstitialShown_ ? &interstitial_ : nullptr; }
    /// The player pressed the close button.
    void CloseInterstitial();
    /// The player pressed the ad itself.
    void ClickInterstitial();
    /// Real seconds until the interstitial on screen closes by itself (0 when none shows).
    double interstitialSecondsLeft() const;
    bool rewardedVideoShowing() const { return rewardedShowing_; }
    int rewardedPlacement() const { return rewardedPlacement_; }
    /// Real seconds left on the rewarded countdown (0 when none shows).
    double rewardedSecondsLeft() const;
    /// Every banner view made so far that still exists.
    std::vector<std::shared_ptr<BannerView>> bannerViews() const;

    // ---- configuration ----
    struct Settings {
        double initializeSeconds = 0.25;
        double interstitialSeconds = 4.0;
        double rewardedSeconds = 4.0;
        double rewardedLoadSeconds = 2.0;
        /// A banner on screen shows its next ad after this long.
        double bannerRefreshSeconds = 30.0;
        /// Placements with no ad ready, for interstitials and rewarded videos.
        std::vector<int> emptyPlacements;
        struct BannerSlot {
            int placement = 0;
            std::string anchor = "bottom";  // "top" or "bottom" of the screen
            float width = 320, height = 50;
        };
        std::vector<BannerSlot> banners;
    };
    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }
    /// Marks a placement as having (or not having) ads ready; a test uses it to make one empty.
    void SetPlacementFilled(int placement, bool filled);
    bool PlacementFilled(int placement) const;
    /// Reads services.json ("ads" section) from the engine's assets; missing file keeps the defaults.
    void LoadSettings();

    /// Where a placement's banner sits: its slot in the settings, else a strip along the bottom.
    Settings::BannerSlot BannerSlotFor(int placement) const;
    /// The widgets that show the ads.
    const AdOverlay& overlay() const { return overlay_; }

    void AfterUpdate() override;

private:
    struct Loading {
        int placement = 0;
        double readyAt = 0;
        bool ready = false;
    };
    double Now() const;
    void Record(const char* kind, int placement);
    Loading* FindLoad(int placement);
    const Loading* FindLoad(int placement) const;
    /// Loads come ready, full-screen ads run out, banners on screen refresh.
    void Advance(double now);
    void FinishInterstitial();
    void FinishRewarded();

    Settings settings_;
    bool initializeRequested_ = false, initialized_ = false, consent_ = false;
    double initializeAt_ = 0;
    bool interstitialShown_ = false;
    Interstitial interstitial_;
    int houseAdTurn_ = 0;
    std::vector<Loading> loads_;
    bool rewardedShowing_ = false;
    int rewardedPlacement_ = 0;
    double rewardedEndsAt_ = 0;
    std::uint32_t nextBannerId_ = 1;
    std::vector<std::weak_ptr<BannerView>> banners_;
    AdOverlay overlay_{*this};
};

} // namespace Platform

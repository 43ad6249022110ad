#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Services/BannerView.h"

/// The game's single front to the ad-mediation service: interstitials with a request counter,
/// the two banner views, the rewarded video, and the store and mail links. All static.
class AdsUtility {
public:
    /// A banner slot made by the service; empty until initBannerObjects runs.
    using BannerView = std::shared_ptr<Platform::BannerView>;

    /// The standard banner.
    static inline BannerView BannerViewNormal;
    /// The large rectangle banner shown on pause and end screens.
    static inline BannerView BannerViewRectangle;
    /// Interstitial requests since the last forced placement-0 interstitial; lives for the process.
    static inline int ad_Counter = 0;

    /// Creates each banner view that does not exist yet.
    static void initBannerObjects();
    /// Interstitial request: every third request of a run goes to placement 0 instead of index.
    static void showAd(int index);
    /// Shows the view at placement index; a missing view is logged and skipped.
    static void showBanner(int index, const BannerView& view);
    /// Hides the view; a missing view is logged and skipped.
    static void hideBanner(const BannerView& view);
    /// Shows a rewarded video at placement 4 when one is ready (and loads the next); otherwise
    /// starts a load and returns false.
    static bool showRewardedVideo();
    /// Opens the store page of the game itself.
    static void openRateApp();
    /// Opens a mail link to supportEmail with the feedback subject and body.
    static void sendFeedbackEmail(std::string_view supportEmail);
    /// URL-escapes text, with spaces as "%20".
    static std::string MyEscapeURL(std::string_view url);
    /// Writes msg to the debug log.
    static void log(std::string_view msg);

    /// Back to a fresh process: no banner views, counter 0 (tests start from here).
    static void ResetState();
};

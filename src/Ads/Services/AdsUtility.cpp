#include "Ads/Services/AdsUtility.h"

#include <cstdio>

#include "Menus/Session/GameConfig.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/AdService.h"
#include "Platform/Services/Device.h"

namespace {
constexpr int rewardedPlacement = 4;
constexpr std::string_view productName = "Sniper Hunt";
constexpr std::string_view platformName = "Linux";

Platform::AdService& Service() { return Platform::AdService::Current(); }

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}
} // namespace

void AdsUtility::initBannerObjects() {
    if (!BannerViewNormal) BannerViewNormal = Service().CreateBannerView();
    if (!BannerViewRectangle) BannerViewRectangle = Service().CreateBannerView();
    log("Banner Views are Initiated.");
}

void AdsUtility::showAd(int index) {
    ++ad_Counter;
    if (ad_Counter == 3) {
        Service().ShowInterstitial(0);
        ad_Counter = 0;
    } else {
        Service().ShowInterstitial(index);
    }
}

void AdsUtility::showBanner(int index, const BannerView& view) {
    if (!view) {
        log("Banner Object is Null, Cannot show BannerAds. ");
        return;
    }
    Service().ShowBanner(index, *view);
}

void AdsUtility::hideBanner(const BannerView& view) {
    if (!view) {
        log("Cannot Hide Banner, Object is Null");
        return;
    }
    log("Hiding Banner in Utils.");
    Service().HideBanner(*view);
}

bool AdsUtility::showRewardedVideo() {
    log("Rewarded Button Clicked... showRewardedVideo");
    auto& service = Service();
    if (service.IsRewardedVideoAvailable(rewardedPlacement)) {
        service.ShowRewardedVideo(rewardedPlacement);
        service.LoadRewarded(rewardedPlacement);
        log("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
        return true;
    }
    service.LoadRewarded(rewardedPlacement);
    return false;
}

void AdsUtility::openRateApp() {
    const std::string page = GameConfig::Current().OwnStorePage();
    if (page.empty()) {
        log("No store page configured, cannot open the rating page.");
        return;
    }
    Platform::Device::OpenURL(page);
}

void AdsUtility::sendFeedbackEmail(std::string_view supportEmail) {
    const std::string subject =
        MyEscapeURL("Issues With: " + std::string(productName) + " Platform: " + std::string(platformName));
    const std::string body = MyEscapeURL("Please Type Your Feedback Below");
    Platform::Device::OpenURL("mailto:" + std::string(supportEmail) + "?subject=" + subject + "&body=" + body);
}

std::string AdsUtility::MyEscapeURL(std::string_view url) {
    std::string escaped;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            escaped += ch;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    // Form escaping writes spaces as "+", which mail clients show literally.
    std::string result;
    for (const char ch : escaped) result += ch == '+' ? std::string("%20") : std::string(1, ch);
    return result;
}

void AdsUtility::log(std::string_view msg) { Platform::Log::Write(msg); }

void AdsUtility::ResetState() {
    BannerViewNormal.reset();
    BannerViewRectangle.reset();
    ad_Counter = 0;
}

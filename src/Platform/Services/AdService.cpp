#include "Platform/Services/AdService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Core/Engine.h"
#include "Platform/Core/JsonText.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/DriverHooks.h"

namespace Platform {

namespace {
constexpr const char* settingsFile = "data/services.json";
constexpr int houseAdCount = 4;
} // namespace

AdService::AdService() { LoadSettings(); }
AdService::~AdService() = default;

AdService& AdService::Current() { return Engine::Current().System<AdService>(); }

double AdService::Now() const { return Time::realtimeSinceStartup(); }

void AdService::Record(const char* kind, int placement) { DriverHooks::Current().RecordAdRequest(kind, placement); }

// ---- start-up ----

void AdService::Initialize(bool consent) {
    consent_ = consent;
    if (initializeRequested_) return;
    initializeRequested_ = true;
    initializeAt_ = Now() + settings_.initializeSeconds;
}

void AdService::Restart(bool consent) {
    consent_ = consent;
    initializeRequested_ = true;
    initialized_ = false;
    loads_.clear();
    initializeAt_ = Now() + settings_.initializeSeconds;
}

// ---- interstitials ----

void AdService::ShowInterstitial(int placement) {
    Record("interstitial", placement);
    if (!initialized_ || interstitialShown_ || rewardedShowing_ || !PlacementFilled(placement)) {
        onInterstitialFailedToShow.Raise(placement);
        return;
    }
    interstitialShown_ = true;
    interstitial_ = {placement, houseAdTurn_, Now() + settings_.interstitialSeconds};
    houseAdTurn_ = (houseAdTurn_ + 1) % houseAdCount;
    overlay_.SyncIfBuilt();
    onInterstitialShown.Raise(placement);
}

void AdService::CloseInterstitial() {
    if (interstitialShown_) FinishInterstitial();
}

void AdService::ClickInterstitial() {
    if (!interstitialShown_) return;
    onInterstitialClicked.Raise(interstitial_.placement);
    FinishInterstitial();
}

void AdService::FinishInterstitial() {
    interstitialShown_ = false;
    overlay_.SyncIfBuilt();
    onInterstitialClosed.Raise(interstitial_.placement);
}

// ---- banners ----

std::shared_ptr<BannerView> AdService::CreateBannerView() {
    auto view = std::make_shared<BannerView>(nextBannerId_++);
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& known) { return known.expired(); });
    banners_.push_back(view);
    return view;
}

void AdService::ShowBanner(int placement, BannerView& view) {
    Record("banner", placement);
    if (!view.shown_) view.nextRefresh_ = Now() + settings_.bannerRefreshSeconds;
    view.shown_ = true;
    view.placement_ = placement;
    const bool known = std::any_of(banners_.begin(), banners_.end(),
                                   [&](const std::weak_ptr<BannerView>& b) { return b.lock().get() == &view; });
    if (!known) banners_.push_back(view.weak_from_this());
    overlay_.SyncIfBuilt();
    onBannerShown.Raise(placement);
}

void AdService::HideBanner(BannerView& view) {
    view.shown_ = false;
    overlay_.SyncIfBuilt();
}

std::vector<std::shared_ptr<BannerView>> AdService::bannerViews() const {
    std::vector<std::shared_ptr<BannerView>> views;
    for (const auto& known : banners_)
        if (auto view = known.lock()) views.push_back(std::move(view));
    return views;
}

// ---- rewarded videos ----

AdService::Loading* AdService::FindLoad(int placement) {
    for (auto& load : loads_)
        if (load.placement == placement) return &load;
    return nullptr;
}

const AdService::Loading* AdService::FindLoad(int placement) const {
    return const_cast<AdService*>(this)->FindLoad(placement);
}

bool AdService::IsRewardedVideoAvailable(int placement) const {
    const Loading* load = FindLoad(placement);
    return load && load->ready;
}

void AdService::LoadRewarded(int placement) {
    if (FindLoad(placement)) return;
    loads_.push_back({placement, Now() + settings_.rewardedLoadSeconds, false});
}

void AdService::ShowRewardedVideo(int placement) {
    Record("rewarded", placement);
    if (!IsRewardedVideoAvailable(placement) || rewardedShowing_ || interstitialShown_) return;
    std::erase_if(loads_, [&](const Loading& load) { return load.placement == placement; });
    rewardedShowing_ = true;
    rewardedPlacement_ = placement;
    rewardedEndsAt_ = Now() + settings_.rewardedSeconds;
    overlay_.SyncIfBuilt();
    onRewardedVideoShown.Raise(placement);
}

double AdService::interstitialSecondsLeft() const {
    return interstitialShown_ ? std::max(0.0, interstitial_.closesAt - Now()) : 0.0;
}

AdService::Settings::BannerSlot AdService::BannerSlotFor(int placement) const {
    for (const auto& slot : settings_.banners)
        if (slot.placement == placement) return slot;
    Settings::BannerSlot strip;
    strip.placement = placement;
    return strip;
}

double AdService::rewardedSecondsLeft() const {
    return rewardedShowing_ ? std::max(0.0, rewardedEndsAt_ - Now()) : 0.0;
}

void AdService::FinishRewarded() {
    rewardedShowing_ = false;
    overlay_.SyncIfBuilt();
    onRewardedVideoClosed.Raise(rewardedPlacement_);
}

// ---- placements ----

void AdService::SetPlacementFilled(int placement, bool filled) {
    auto& empty = settings_.emptyPlacements;
    std::erase(empty, placement);
    if (!filled) empty.push_back(placement);
}

bool AdService::PlacementFilled(int placement) const {
    const auto& empty = settings_.emptyPlacements;
    return std::find(empty.begin(), empty.end(), placement) == empty.end();
}

// ---- the frame ----

void AdService::AfterUpdate() {
    const double now = Now();
    if (initializeRequested_ && !initialized_ && now >= initializeAt_) {
        initialized_ = true;
        onInitialized.Raise();
    }
    if (initialized_) Advance(now);
    overlay_.Sync();
}

void AdService::Advance(double now) {
    for (auto& load : loads_)
        if (!load.ready && now >= load.readyAt && PlacementFilled(load.placement)) load.ready = true;
    if (interstitialShown_ && now >= interstitial_.closesAt) FinishInterstitial();
    if (rewardedShowing_ && now >= rewardedEndsAt_) FinishRewarded();
    for (const auto& view : bannerViews()) {
        if (!view->shown_ || now < view->nextRefresh_) continue;
        ++view->refreshes_;
        view->nextRefresh_ = now + settings_.bannerRefreshSeconds;
        onBannerRefreshed.Raise(view->placement_);
    }
}

// ---- configuration ----

void AdService::LoadSettings() {
    std::string path;
    const std::optional<nlohmann::json> section = JsonText::SettingsSection(settingsFile, "ads", "ADS", path);
    if (!section) return;
    const auto& ads = *section;
    Settings read = settings_;
    std::string where;
    try {
        where = "initializeSeconds";
        read.initializeSeconds = ads.value(where, read.initializeSeconds);
        where = "interstitialSeconds";
        read.interstitialSeconds = ads.value(where, read.interstitialSeconds);
        where = "rewardedSeconds";
        read.rewardedSeconds = ads.value(where, read.rewardedSeconds);
        where = "rewardedLoadSeconds";
        read.rewardedLoadSeconds = ads.value(where, read.rewardedLoadSeconds);
        where = "bannerRefreshSeconds";
        read.bannerRefreshSeconds = ads.value(where, read.bannerRefreshSeconds);
        where = "emptyPlacements";
        read.emptyPlacements = ads.value(where, read.emptyPlacements);
        if (ads.contains("banners")) {
            read.banners.clear();
            for (const auto& slot : ads.at("banners")) {
                where = "banners";
                Settings::BannerSlot banner;
                banner.placement = slot.at("placement").get<int>();
                banner.anchor = slot.value("anchor", banner.anchor);
                banner.width = slot.value("width", banner.width);
                banner.height = slot.value("height", banner.height);
                read.banners.push_back(banner);
            }
        }
    } catch (const nlohmann::json::exception&) {
        Log::Warn("ADS: [" + path + "] ads." + where + ": wrong value; the ad service keeps its defaults");
        return;
    }
    settings_ = std::move(read);
}

} // namespace Platform

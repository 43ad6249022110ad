#include "Ads/ConsentScript.h"

#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Ads/Services/CustomAnalytics.h"
#include "Menus/Session/Constants.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Services/AdService.h"
#include "Platform/Services/AnalyticsService.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT(ConsentScript);

namespace {
using Keys = SingleSceneTemplate::Constants;
using Platform::Log;
using Platform::Preferences;

constexpr int rewardedPlacement = 4;

/// The consent object that survives scene loads. The loading scene is shown again before every
/// scene change, so later copies of the object remove themselves instead of asking or starting twice.
ConsentScript* survivor = nullptr;
} // namespace

void ConsentScript::Bind(Platform::Binder& binder) {
    binder("PrivacyPolicyLink", PrivacyPolicyLink)("TermConditionsLink", TermConditionsLink)
        ("EnableRewarded", EnableRewarded)("dialog", dialog);
    binder.Operation("Yes", this, &ConsentScript::Yes)
        .Operation("No", this, &ConsentScript::No)
        .Operation("openPrivacyPolicy", this, &ConsentScript::openPrivacyPolicy)
        .Operation("openTermPolicy", this, &ConsentScript::openTermPolicy)
        .Operation("InitilizedSDKs", this, &ConsentScript::InitilizedSDKs)
        .Operation("StartAds", this, &ConsentScript::StartAds)
        .Operation("OnAdsInitialized", this, &ConsentScript::OnAdsInitialized)
        .Operation("AskAgain", this, &ConsentScript::AskAgain);
}

void ConsentScript::Start() {
    // A later copy leaves here, before it touches its dialog or subscribes to anything, so Start
    // brings up the services from the survivor alone.
    if (survivor && survivor != this) {
        Platform::Destroy(&gameObject());
        return;
    }
    survivor = this;
    Platform::SceneManager::DontDestroyOnLoad(gameObject());
    // The first child, when there is one, replaces the dialog bound from the scene; without
    // children the bound reference stays.
    if (Platform::Transform* first = transform().GetChild(0)) dialog = &first->gameObject();

    // Having answered and the answer itself are two keys. After a "No" they hold 1 and 0, so the
    // next run keeps the dialog closed and calls StartAds(false); a lone 0 could not tell a
    // refusal from no answer yet.
    if (Preferences::GetInt(Keys::consentAccepted, 0) == 0) {
        if (auto* shown = dialog.Get()) shown->SetActive(true);
        return;  // nothing starts until the player answers
    }
    if (auto* shown = dialog.Get()) shown->SetActive(false);
    StartAds(Preferences::GetInt(Keys::consentValue, 0) != 0);
}

void ConsentScript::Yes() { Answer(true); }
void ConsentScript::No() { Answer(false); }

void ConsentScript::Answer(bool consent) {
    Preferences::SetInt(Keys::consentAccepted, 1);
    if (askingAgain_) RestartServices(consent);
    else StartAds(consent);
    Preferences::SetInt(Keys::consentValue, consent ? 1 : 0);
    if (auto* shown = dialog.Get()) shown->SetActive(false);
}

ConsentScript* ConsentScript::Current() { return survivor; }

void ConsentScript::AskAgain() {
    if (auto* shown = dialog.Get()) shown->SetActive(true);
    // Before the first answer the services have not started: the answer starts them as on a first run.
    askingAgain_ = Preferences::GetInt(Keys::consentAccepted, 0) != 0;
}

// The same handlers stay subscribed; the services start again with the new answer.
void ConsentScript::RestartServices(bool consent) {
    askingAgain_ = false;
    Platform::AnalyticsService::Current().SetPersonalDataAllowed(consent);
    Platform::AdService::Current().Restart(consent);
    Log::Write(std::string("Ad service restarted with consent: ") + (consent ? "True" : "False"));
}

void ConsentScript::openPrivacyPolicy() { Platform::Device::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { Platform::Device::OpenURL(TermConditionsLink); }

void ConsentScript::InitilizedSDKs(bool consent) { StartAds(consent); }

void ConsentScript::StartAds(bool consent) {
    auto& ads = Platform::AdService::Current();
    // The handlers go on before Initialize, so an event raised while it runs still finds them. An
    // event added here also needs its removal in Unsubscribe, or the service would keep a handler
    // for an object that is gone.
    ads.onInitialized.Add(this, &ConsentScript::OnAdsInitialized);
    ads.onInterstitialShown.Add(this, &ConsentScript::onInterstitialAdShownEvent);
    ads.onInterstitialFailedToShow.Add(this, &ConsentScript::onInterstitialAdFailedToShowEvent);
    ads.onInterstitialClosed.Add(this, &ConsentScript::onInterstitialAdClosedEvent);
    ads.onInterstitialClicked.Add(this, &ConsentScript::onInterstitialAdClickedEvent);
    ads.onBannerShown.Add(this, &ConsentScript::onBannerAdShownEvent);
    ads.onBannerFailedToShow.Add(this, &ConsentScript::onBannerAdFailToShowEvent);
    ads.onBannerClicked.Add(this, &ConsentScript::onBannerAdClickEvent);
    ads.onBannerRefreshed.Add(this, &ConsentScript::onBannerAdRefreshEvent);
    ads.onNativeShown.Add(this, &ConsentScript::onNativeAdShownEvent);
    ads.onNativeFailedToShow.Add(this, &ConsentScript::onNativeAdFailedToLoadEvent);
    ads.onNativeClicked.Add(this, &ConsentScript::onNativeAdClickEvent);

    // A "no" keeps personal data out of the analytics lines too.
    Platform::AnalyticsService::Current().SetPersonalDataAllowed(consent);
    // Comes after SetPersonalDataAllowed, so the analytics setting already matches the answer when
    // ad events begin to arrive.
    ads.Initialize(consent);
    AdsUtility::initBannerObjects();
    Log::Write(std::string("Ad service started with consent: ") + (consent ? "True" : "False"));
}

void ConsentScript::OnAdsInitialized() {
    if (EnableRewarded) Platform::AdService::Current().LoadRewarded(rewardedPlacement);
    Log::Write("Ad service initialized.");
    auto& analytics = Platform::AnalyticsService::Current();
    // Runs on the check's worker thread: it writes only the flag and posts one log line.
    analytics.CheckDependencies([&analytics](int status) {
        // Status 0 is the success case; another value goes into the log line, and logDesignEvent
        // then drops its events. The callback captures the service but not this, so it does not
        // depend on the component still being alive.
        if (status == 0) {
            CustomAnalytics::AnalyticsOKToUse = true;
            analytics.PostLogLine("Analytics dependencies resolved: analytics may be used.");
        } else {
            CustomAnalytics::AnalyticsOKToUse = false;
            analytics.PostLogLine("Could not resolve all Analytics dependencies: " + std::to_string(status));
        }
    });
}

void ConsentScript::onInterstitialAdShownEvent(int) { Log::Write("onInterstitialAdShownEvent"); }
void ConsentScript::onInterstitialAdFailedToShowEvent(int) { Log::Write("onInterstitialAdFailedToShowEvent"); }
void ConsentScript::onInterstitialAdClosedEvent(int) { Log::Write("onInterstitialAdClosedEvent"); }
void ConsentScript::onInterstitialAdClickedEvent(int) { Log::Write("onInterstitialAdClickedEvent"); }
void ConsentScript::onBannerAdShownEvent(int) { Log::Write("onBannerAdShownEvent"); }
void ConsentScript::onBannerAdFailToShowEvent(int) { Log::Write("onBannerAdFailToShowEvent"); }
void ConsentScript::onBannerAdClickEvent(int) { Log::Write("onBannerAdClickEvent"); }
void ConsentScript::onBannerAdRefreshEvent(int) { Log::Write("onBannerAdRefreshEvent"); }
void ConsentScript::onNativeAdShownEvent(int) { Log::Write("onNativeAdShownEvent"); }
void ConsentScript::onNativeAdFailedToLoadEvent(int) { Log::Write("onNativeAdFailedToLoadEvent"); }
void ConsentScript::onNativeAdClickEvent(int) { Log::Write("onNativeAdClickEvent"); }

void ConsentScript::Unsubscribe() {
    // During shutdown the component can outlive the engine, and then the ad service must not be
    // asked for.
    if (!Platform::Engine::Exists()) return;
    auto& ads = Platform::AdService::Current();
    ads.onInitialized.RemoveAll(this);
    // These events share one type, so one list of pointers covers them; onInitialized takes a
    // handler without a placement and is removed separately.
    for (auto* event : {&ads.onInterstitialShown, &ads.onInterstitialFailedToShow, &ads.onInterstitialClosed,
                        &ads.onInterstitialClicked, &ads.onBannerShown, &ads.onBannerFailedToShow, &ads.onBannerClicked,
                        &ads.onBannerRefreshed, &ads.onNativeShown, &ads.onNativeFailedToShow, &ads.onNativeClicked})
        event->RemoveAll(this);
}

void ConsentScript::OnDestroy() {
    Unsubscribe();
    // A duplicate destroyed by Start comes through here too. Without the comparison it would clear
    // the real survivor's entry, and the next copy would ask or start the services a second time.
    if (survivor == this) survivor = nullptr;
}

ConsentScript::~ConsentScript() {
    // Covers an object destroyed without OnDestroy having run, so that survivor does not point at
    // freed memory.
    if (survivor == this) survivor = nullptr;
}

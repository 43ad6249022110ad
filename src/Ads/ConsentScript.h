#pragma once
#include <string>

#include "Platform/Core/Component.h"

/// Asks once per install whether ads may use personal data, stores the answer, and starts the ad
/// and analytics services with it. On later runs it starts them straight away with the stored
/// answer. Lives in the first scene shown and survives scene loads. The settings' Privacy button
/// asks the question again (AskAgain): the new answer is stored and the services start again with it.
class ConsentScript final : public Platform::Component {
public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    /// Load a rewarded video as soon as the ad service is ready.
    bool EnableRewarded = true;
    /// The consent dialog: the component's first child.
    Platform::Ref<Platform::GameObject> dialog;

    /// The dialog's answers: store it and start the services.
    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    /// Starts the services with the given consent.
    void InitilizedSDKs(bool consent);
    void StartAds(bool consent);
    /// The ad service is ready: first rewarded load and the analytics dependency check.
    void OnAdsInitialized();
    /// Shows the consent question again; the answer restarts the services with it.
    void AskAgain();
    /// Starts the running services again with this answer (asked again, or a save imported).
    void RestartServices(bool consent);
    /// The consent object that survives scene loads, or nullptr before the loading scene made one.
    static ConsentScript* Current();

    // The ad service's events, each logged by name.
    void onInterstitialAdShownEvent(int placement);
    void onInterstitialAdFailedToShowEvent(int placement);
    void onInterstitialAdClosedEvent(int placement);
    void onInterstitialAdClickedEvent(int placement);
    void onBannerAdShownEvent(int placement);
    void onBannerAdFailToShowEvent(int placement);
    void onBannerAdClickEvent(int placement);
    void onBannerAdRefreshEvent(int placement);
    void onNativeAdShownEvent(int placement);
    void onNativeAdFailedToLoadEvent(int placement);
    void onNativeAdClickEvent(int placement);

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void OnDestroy() override;
    ~ConsentScript() override;

private:
    void Answer(bool consent);
    /// The question shows again from the settings: the services already run.
    bool askingAgain_ = false;
    void Unsubscribe();
};

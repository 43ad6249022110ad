#include "Ads/AdTimer.h"

#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Text.h"

SNIPER_COMPONENT(AdTimer);

namespace {
constexpr int rectangleBannerPlacement = 2;
constexpr int interstitialPlacement = 3;
constexpr int normalBannerPlacement = 6;
constexpr int firstCount = 3;
constexpr const char* routineName = "Countdown";
} // namespace

void AdTimer::Bind(Platform::Binder& binder) { binder("timerText", timerText); }

void AdTimer::OnEnable() {
    Platform::Log::Write(">>>>>>>>>>>>>>>");
    // Routines end when the object is switched off, so a running one means it is still counting.
    if (!IsRunning(routineName)) StartRoutine(Countdown(), routineName);
}

Platform::GameObject* AdTimer::CountDisplay() const {
    Platform::Transform* first = transform().GetChild(0);
    return first ? &first->gameObject() : nullptr;
}

Platform::Routine AdTimer::Countdown() {
    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
    AdsUtility::showBanner(rectangleBannerPlacement, AdsUtility::BannerViewRectangle);
    Platform::Time::SetTimeScale(0);
    SoundManager::SetMusic(SoundManager::Music::GamePlay, SoundManager::MusicState::Pause);
    if (auto* display = CountDisplay()) display->SetActive(true);

    // Zero is shown as well, so this takes four seconds; with the wait after the interstitial
    // request the game stands still for about 5.5.
    for (int count = firstCount; count >= 0; --count) {
        if (auto* text = timerText.Get()) text->SetText(std::to_string(count));
        co_await Platform::WaitForSecondsRealtime(1.0);
    }

    if (auto* text = timerText.Get()) text->SetText("");
    if (auto* display = CountDisplay()) display->SetActive(false);
    AdsUtility::showAd(interstitialPlacement);
    co_await Platform::WaitForSecondsRealtime(1.5);

    Platform::Time::SetTimeScale(1);
    SoundManager::SetMusic(SoundManager::Music::GamePlay, SoundManager::MusicState::UnPause);
    AdsUtility::hideBanner(AdsUtility::BannerViewRectangle);
    AdsUtility::showBanner(normalBannerPlacement, AdsUtility::BannerViewNormal);
    // This stays last because switching the object off ends its routines; the next switch-on
    // starts a fresh count.
    gameObject().SetActive(false);
}

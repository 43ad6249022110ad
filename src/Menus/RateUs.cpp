#include "Menus/RateUs.h"

#include "Ads/VardoAdSdkHelper.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"

SNIPER_COMPONENT(RateUs);

namespace {
void EndOffersForGood() { Platform::Preferences::SetInt(SingleSceneTemplate::Constants::rateUs, 1); }
} // namespace

void RateUs::Bind(Platform::Binder& binder) {
    binder.Operation("RateUsClicked", this, &RateUs::RateUsClicked)
        .Operation("NotNowClicked", this, &RateUs::NotNowClicked)
        .Operation("NeverClicked", this, &RateUs::NeverClicked);
}

void RateUs::RateUsClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    EndOffersForGood();
    VardoAdSdkHelper::RateApp();
    Close();
}

// The flag stays unset and MainMenu has already advanced its count, so the next offer comes three
// showings later.
void RateUs::NotNowClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    Close();
}

void RateUs::NeverClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    EndOffersForGood();
    Close();
}

void RateUs::Close() { gameObject().SetActive(false); }

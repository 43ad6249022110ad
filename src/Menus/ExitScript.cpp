#include "Menus/ExitScript.h"

#include "Ads/Services/AdsUtility.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT(ExitScript);

void ExitScript::Bind(Platform::Binder& binder) {
    binder.Operation("ExitGame", this, &ExitScript::ExitGame).Operation("CloseDialog", this, &ExitScript::CloseDialog);
}

void ExitScript::OnEnable() { AdsUtility::showAd(interstitialPlacement); }

void ExitScript::ExitGame() { Platform::Device::Quit(); }

void ExitScript::CloseDialog() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    // Hiding the object lets the next opening enable it afresh.
    gameObject().SetActive(false);
}

#include "Menus/ExitScript.h"

#include "Ads/AdsUtility.h"
#include "Platform/Device.h"

SNIPER_COMPONENT(ExitScript);

void ExitScript::Bind(Platform::Binder& binder) { binder.Operation("ExitGame", this, &ExitScript::ExitGame); }

void ExitScript::OnEnable() { AdsUtility::showAd(interstitialPlacement); }

void ExitScript::ExitGame() { Platform::Device::Quit(); }

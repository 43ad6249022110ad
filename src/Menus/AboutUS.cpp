#include "Menus/AboutUS.h"

#include "Menus/Session/GameConfig.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT(AboutUS);

void AboutUS::Bind(Platform::Binder& binder) {
    binder.Operation("buttonClick", this, &AboutUS::buttonClick).Operation("btnAction", this, &AboutUS::btnAction);
}

void AboutUS::buttonClick(int index) { onAUbuttonclick.Raise(index); }

void AboutUS::btnAction(int index) {
    // Played before the index is checked, so an index without a link still clicks.
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    const GameConfig& config = GameConfig::Current();
    std::string address;
    // This range is tested first, so privacyPolicyButton has to stay outside it to be reached.
    if (index >= 0 && index < static_cast<int>(GameConfig::socialCount)) address = config.Social(index);
    else if (index == privacyPolicyButton) address = config.privacyPolicy;
    else return;
    Platform::Device::OpenURL(address);  // an empty or bad address is refused and logged there
}

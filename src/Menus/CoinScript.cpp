#include "Menus/CoinScript.h"

#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"

SNIPER_COMPONENT(CoinScript);

void CoinScript::Bind(Platform::Binder& binder) {
    binder.Operation("CrossButtonClicked", this, &CoinScript::CrossButtonClicked);
}

void CoinScript::CrossButtonClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    gameObject().SetActive(false);
}

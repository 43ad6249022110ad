/*
 * Answers the panel's cross button: the click sound first, then the object carrying this component
 * is switched off.
 */
#include "Menus/CoinScript.h"

#include "Menus/SoundManager.h"
#include "Platform/GameObject.h"

SNIPER_COMPONENT(CoinScript);

void CoinScript::Bind(Platform::Binder& binder) {
    binder.Operation("CrossButtonClicked", this, &CoinScript::CrossButtonClicked);
}

void CoinScript::CrossButtonClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    gameObject().SetActive(false);
}

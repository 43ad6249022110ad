#include "Menus/Session/RainCameraEffect.h"

SNIPER_COMPONENT(RainCameraEffect);

void RainCameraEffect::Bind(Platform::Binder& binder) { binder("overlay", overlay); }

void RainCameraEffect::OnEnable() { ShowOverlay(true); }

void RainCameraEffect::OnDisable() { ShowOverlay(false); }

void RainCameraEffect::ShowOverlay(bool shown) const {
    if (Platform::GameObject* picture = overlay.Get()) picture->SetActive(shown);
}

#include "Menus/PlaySound.h"

#include "Menus/Session/SoundManager.h"

SNIPER_COMPONENT(PlaySound);

void PlaySound::Bind(Platform::Binder& binder) {
    binder.Operation("PlayLevelSound", this, &PlaySound::PlayLevelSound)
        .Operation("PlayStampSound", this, &PlaySound::PlayStampSound);
}

void PlaySound::PlayLevelSound() { SoundManager::PlayFX(SoundManager::FX::DialogBox); }
void PlaySound::PlayStampSound() { SoundManager::PlayFX(SoundManager::FX::Stamp); }

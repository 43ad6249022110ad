#include "Menus/ScratchHandler.h"

#include "Menus/Session/SoundManager.h"

SNIPER_COMPONENT(ScratchHandler);

void ScratchHandler::Bind(Platform::Binder& binder) {
    binder.Operation("PlayScratchSound", this, &ScratchHandler::PlayScratchSound)
        .Operation("StopScratchSound", this, &ScratchHandler::StopScratchSound);
}

void ScratchHandler::PlayScratchSound() { SoundManager::PlayFX(SoundManager::FX::Scratch); }
void ScratchHandler::StopScratchSound() { SoundManager::StopFX(SoundManager::FX::Scratch); }

#include "Gameplay/KillCamReplayButton.h"

#include "Gameplay/KillCam.h"
#include "Gameplay/KillCamRecording.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Binder.h"

SNIPER_COMPONENT(KillCamReplayButton);

void KillCamReplayButton::Bind(Platform::Binder& binder) {
    binder("button", button);
    binder.Operation("ReplayClicked", this, &KillCamReplayButton::ReplayClicked);
}

void KillCamReplayButton::OnEnable() {
    if (Platform::GameObject* shown = button.Get())
        shown->SetActive(KillCam::Current() && !KillCamRecording::Last().empty());
}

void KillCamReplayButton::ReplayClicked() {
    KillCam* killCam = KillCam::Current();
    if (!killCam) return;
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    killCam->Replay(gameObject());
}

#include "Gameplay/PlayStartEvent.h"

#include "Gameplay/GamePlayManager.h"

SNIPER_COMPONENT(PlayStartEvent);

void PlayStartEvent::Bind(Platform::Binder& binder) { binder("onStartGamePlay", onStartGamePlay); }

void PlayStartEvent::OnEnable() {
    startConnection_ = GamePlayManager::OnStartGamePlay.Add([this] { onStartGamePlay.Invoke(); });
}

void PlayStartEvent::OnDisable() { GamePlayManager::OnStartGamePlay.Remove(startConnection_); }

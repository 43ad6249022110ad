#include "Gameplay/SquadStarter.h"

#include "Gameplay/GamePlayManager.h"

SNIPER_COMPONENT(SquadStarter);

void SquadStarter::Bind(Platform::Binder& binder) {
    binder("squad", squad);
    binder.Operation("StartSquad", this, &SquadStarter::StartSquad);
}

void SquadStarter::OnEnable() { startConnection_ = GamePlayManager::OnStartGamePlay.Add([this] { StartSquad(); }); }

void SquadStarter::OnDisable() { GamePlayManager::OnStartGamePlay.Remove(startConnection_); }

void SquadStarter::StartSquad() {
    for (const auto& member : std::vector(squad))
        if (Platform::GameObject* each = member.Get()) each->SetActive(true);
}

#include "Gameplay/CharacterStarter.h"

#include "Gameplay/GamePlayManager.h"

SNIPER_COMPONENT(CharacterStarter);

void CharacterStarter::Bind(Platform::Binder& binder) {
    binder("people", people);
    binder.Operation("StartPeople", this, &CharacterStarter::StartPeople);
}

void CharacterStarter::OnEnable() { startConnection_ = GamePlayManager::OnStartGamePlay.Add([this] { StartPeople(); }); }

void CharacterStarter::OnDisable() { GamePlayManager::OnStartGamePlay.Remove(startConnection_); }

void CharacterStarter::StartPeople() {
    for (const auto& person : std::vector(people))
        if (CharacterBehaviour* each = person.Get(); each && each->isActiveAndEnabled()) each->startCharacterBehaviour();
}

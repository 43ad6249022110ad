#include "Gameplay/PrisonEscapeLevel.h"

#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Targets/CharacterBehaviour.h"

SNIPER_COMPONENT(PrisonEscapeLevel);

namespace {
constexpr const char* routineName = "PrisonerRoutine";
} // namespace

void PrisonEscapeLevel::Bind(Platform::Binder& binder) {
    binder("gpManager", gpManager)("birthTimeInterval", birthTimeInterval)("index_", index_)
        ("prisonersArr", prisonersArr);
    binder.Operation("stopPrisonerGeneration", this, &PrisonEscapeLevel::stopPrisonerGeneration);
}

void PrisonEscapeLevel::OnEnable() {
    startConnection_ = GamePlayManager::OnStartGamePlay.Add([this] {
        StopRoutine(routineName);
        StartRoutine(PrisonerRoutine(), routineName);
    });
}

void PrisonEscapeLevel::OnDisable() { GamePlayManager::OnStartGamePlay.Remove(startConnection_); }

void PrisonEscapeLevel::stopPrisonerGeneration() { StopRoutine(routineName); }

GamePlayManager* PrisonEscapeLevel::Hub() const {
    if (GamePlayManager* hub = gpManager.Get()) return hub;
    return GamePlayManager::instance;
}

Platform::Routine PrisonEscapeLevel::PrisonerRoutine() {
    while (true) {
        co_await Platform::WaitForSeconds(birthTimeInterval);
        // The level may have ended during the wait: no prisoner comes over the wall after that.
        if (SessionManager::LEVEL_END) break;
        SpawnPrisoner();
        if (SessionManager::LEVEL_END) break;
    }
    stopPrisonerGeneration();
}

Platform::GameObject* PrisonEscapeLevel::SpawnPrisoner() {
    if (prisonersArr.empty()) return nullptr;
    if (index_ < 0 || static_cast<std::size_t>(index_) >= prisonersArr.size()) index_ = 0;
    Platform::GameObject* original = prisonersArr[static_cast<std::size_t>(index_)].Get();
    index_ = (index_ + 1) % static_cast<int>(prisonersArr.size());
    if (!original) {
        Platform::Log::Write("PrisonEscapeLevel: " + gameObject().Path() + " has an empty prisoner template, skipped");
        return nullptr;
    }
    // A template laid out in the level (kept inactive there) gives the copy its place and route.
    Platform::Transform* parent = original->transform().parent();
    Platform::GameObject* prisoner = Platform::Instantiate(*original, parent);
    prisoner->SetActive(true);
    if (GamePlayManager* hub = Hub())
        if (LevelScript* level = hub->CurrentLevelScript()) level->_animals.emplace_back(prisoner);
    if (auto* person = prisoner->GetComponent<CharacterBehaviour>(); person && person->isActiveAndEnabled())
        person->startCharacterBehaviour();
    return prisoner;
}

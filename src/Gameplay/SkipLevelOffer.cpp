#include "Gameplay/SkipLevelOffer.h"

#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Menus/Session/SessionManager.h"

SNIPER_COMPONENT(SkipLevelOffer);

void SkipLevelOffer::Bind(Platform::Binder& binder) { binder("offer", offer); }

void SkipLevelOffer::OnEnable() {
    if (Platform::GameObject* button = offer.Get()) button->SetActive(NextLevelExists());
}

bool SkipLevelOffer::NextLevelExists() {
    const GamePlayManager* hub = GamePlayManager::instance;
    const int chapter = SessionManager::currentChapterNumber;
    // Must come before the list access: without a hub, or with a chapter outside the list, the
    // answer is no.
    if (!hub || chapter < 0 || chapter >= static_cast<int>(hub->chapters.size())) return false;
    const ChapterScript* script = hub->chapters[static_cast<std::size_t>(chapter)].Get();
    return script && script->LevelScriptAt(SessionManager::currentLevelNumber + 1) != nullptr;
}

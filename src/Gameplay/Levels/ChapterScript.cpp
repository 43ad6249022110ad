#include "Gameplay/Levels/ChapterScript.h"

#include "Gameplay/Levels/LevelInfo.h"
#include "Gameplay/Levels/LevelScript.h"

SNIPER_COMPONENT(ChapterScript);

void ChapterScript::Bind(Platform::Binder& binder) {
    binder("isFreeMode", isFreeMode)("isPlayerIndicator", isPlayerIndicator)("ModeName", ModeName)
        ("chapterObject", chapterObject)("levelArray", levelArray);
}

Platform::GameObject* ChapterScript::LevelObjectAt(int levelNumber) const {
    if (levelNumber < 0 || static_cast<std::size_t>(levelNumber) >= levelArray.size()) return nullptr;
    return levelArray[static_cast<std::size_t>(levelNumber)].Get();
}

LevelScript* ChapterScript::LevelScriptAt(int levelNumber) const {
    Platform::GameObject* level = LevelObjectAt(levelNumber);
    return level ? level->GetComponent<LevelScript>() : nullptr;
}

LevelInfo* ChapterScript::LevelInfoAt(int levelNumber) const {
    Platform::GameObject* card = LevelObjectAt(levelNumber);
    return card ? card->GetComponent<LevelInfo>() : nullptr;
}

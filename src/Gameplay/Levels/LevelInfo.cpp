#include "Gameplay/Levels/LevelInfo.h"

SNIPER_COMPONENT(LevelInfo);

void LevelInfo::Bind(Platform::Binder& binder) {
    binder("levelData", levelData)("type", type)("LevelNumber", LevelNumber, Platform::Range::AtLeast(0));
}

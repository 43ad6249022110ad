#include "Gameplay/Levels/Level.h"

SNIPER_COMPONENT(Level);

void Level::Bind(Platform::Binder& binder) {
    binder("weatherType", weatherType)("objectiveString", objectiveString)("coinsReward", coinsReward)
        ("XPReward", XPReward)("totalKillCount", totalKillCount)("recommendedWeapon", recommendedWeapon)
        ("timeLimit", timeLimit);
}

#include "Gameplay/Levels/Level.h"

SNIPER_COMPONENT(Level);

// A negative reward or kill target would pay debts or end a level before its first kill.
void Level::Bind(Platform::Binder& binder) {
    const auto count = Platform::Range::AtLeast(0);
    binder("weatherType", weatherType)("objectiveString", objectiveString)("coinsReward", coinsReward, count)
        ("XPReward", XPReward, count)("totalKillCount", totalKillCount, count)
        ("recommendedWeapon", recommendedWeapon, Platform::Range{0, 5})  // 0: any weapon
        ("timeLimit", timeLimit, count);
}

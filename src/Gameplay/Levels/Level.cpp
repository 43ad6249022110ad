#include "Gameplay/Levels/Level.h"

#include <string>
#include <utility>

SNIPER_COMPONENT(Level);

void Level::Bind(Platform::Binder& binder) {
    binder("weatherType", weatherType)("objectiveString", objectiveString)("coinsReward", coinsReward)
        ("XPReward", XPReward)("totalKillCount", totalKillCount)("recommendedWeapon", recommendedWeapon)
        ("timeLimit", timeLimit);
}

// A negative reward or kill target would pay debts or end a level before its first kill.
std::string Level::CheckData() const {
    const std::pair<const char*, int> counts[] = {
        {"coinsReward", coinsReward}, {"XPReward", XPReward}, {"totalKillCount", totalKillCount}};
    for (const auto& [field, value] : counts)
        if (value < 0) return std::string(field) + ": must be 0 or more, got " + std::to_string(value);
    if (recommendedWeapon < 0 || recommendedWeapon > 5)
        return "recommendedWeapon: expected 0 (any) or a weapon number 1 to 5, got " + std::to_string(recommendedWeapon);
    return {};
}

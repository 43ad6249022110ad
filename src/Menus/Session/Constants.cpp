#include "Menus/Session/Constants.h"

#include "Menus/Session/GameConfig.h"

#include <array>

namespace SingleSceneTemplate {
namespace {

constexpr std::array<std::string_view, 14> failHintTexts = {
    "You are DEAD, The Hunter Becomes the HUNTED",           // PLAYER_DEATH
    "You MISSED the HEADSHOT, TRY AGAIN.",                   // HEADSHOT
    "You KILLED an Innocent Bystander",                      // INNOCENTKILL
    "You Killed the Wrong Animal!",                          // WRONG_GUY
    "You are Too SLOW, Pick UP the PACE!",                   // ANIMAL_ESCAPED
    "You are Too SLOW, Pick UP the PACE!",                   // HUNTER_CAME_BACK
    "You cannot kill Police Officers!",                      // POLICE_KILL
    "You wasted the Bullet!",                                // WASTED_BULLET
    "Watch out for the Sniper!",                             // SNIPER_DEATH
    "Rescue The Hostage First!",                             // RESCUE_HOSTAGE_FIRST
    "Too Slow. Animals are hidden now.",                     // WORK_DONE
    "The Drone has captured your location. You are DOOMED", // DRONE_CAUGHT
    "You failed to make it look like an Accident",           // EXPLODED_KILL
    "You Killed the Wrong Animal!",                          // OTHER_ANIMAL
};

/// The table entry for index, or the empty string outside it (negative indices included).
template <std::size_t N>
std::string Lookup(const std::array<std::string_view, N>& table, int index) {
    if (static_cast<unsigned>(index) >= table.size()) return {};
    return std::string(table[static_cast<std::size_t>(index)]);
}

std::string Numbered(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

} // namespace

std::string Constants::LevelFailHintTexts(int failHint) { return Lookup(failHintTexts, failHint); }

// The game-services ids are configuration (data/config.json), not code.
std::string Constants::GetAchievementID(int achievement) { return GameConfig::Current().Achievement(achievement); }

std::string Constants::GetLeaderBoardID() { return GameConfig::Current().leaderboard; }

std::string Constants::SceneName(SceneNameEnum scene) {
    for (const auto& [name, value] : Platform::EnumNames<SceneNameEnum>::values)
        if (value == scene) return std::string(name);
    return {};
}

std::string Constants::LevelsUnlockedKey(int chapter) { return Numbered(levelsUnlocked, chapter); }
std::string Constants::WeaponPurchasedKey(int weapon) { return Numbered(KEY_WEAPON_PURCHASED, weapon); }
std::string Constants::UpgradeIndexWeaponKey(int weapon) { return Numbered(KEY_UPGRADE_INDEX_WEAPON, weapon); }

} // namespace SingleSceneTemplate

// The stored keys, button tags and scene names as saves and scenes spell them, the numbered keys,
// the fail hints and achievement ids, and the typed daily-bonus and upgrade-index access.
#include "Menus/Session/Constants.h"
#include "Menus/Session/PlayerPrefManager.h"
#include "Menus/Session/SniperConstants.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using SingleSceneTemplate::Constants;
using Platform::Preferences;

// The expected strings are written out as literals instead of being built from the constants, so a
// renamed key or tag fails here before it can lose a player's saved value or stop matching a scene
// object. The first tests are pure lookups and need no engine. Those on StoredConstantsTest run
// with one, because they go through Preferences. They write through the typed access and read the
// raw key, or the other way round, which checks the key and the conversion together.
TEST(ConstantsTest, EveryKeyAndTagIsSpelledAsSavesAndScenesCarryIt) {
    const std::vector<std::pair<std::string_view, std::string_view>> table = {
        {Constants::coins, "Coins"},
        {Constants::xp, "XP"},
        {Constants::kills, "Kills"},
        {Constants::quality, "Quality"},
        {Constants::sound, "Sound"},
        {Constants::music, "Music"},
        {Constants::rateUs, "RateUs"},
        {Constants::rateCount, "RateCount"},
        {Constants::gun, "Gun"},
        {Constants::levelsUnlocked, "LevelsUnlocked"},
        {Constants::chapterUnlocked, "ChapterUnlocked"},
        {Constants::firstKill, "FirstKill"},
        {Constants::firstHeadshot, "FirstHeadshot"},
        {Constants::showAdLevelFailComplete, "ShowAdLevelFailComplete"},
        {Constants::showAdLevelPause, "ShowAdLevelPause"},
        {Constants::TAG_BTN_MMPLAY, "TAG_BTN_MMPLAY"},
        {Constants::TAG_BTN_MMSTORE, "TAG_BTN_MMSTORE"},
        {Constants::TAG_BTN_MMABOUTUS, "TAG_BTN_MMABOUTUS"},
        {Constants::TAG_BTN_ABOUTUS_BACK, "TAG_BTN_ABOUTUS_BACK"},
        {Constants::TAG_BTN_LSBACK, "TAG_BTN_LSBACK"},
        {Constants::TAG_BTN_LSPlAY, "TAG_BTN_LSPlAY"},
        {Constants::TAG_BTN_STBACK, "TAG_BTN_STBACK"},
        {Constants::TAG_BTN_STORE_PREV_WEPN, "TAG_BTN_STORE_PREV_WEPN"},
        {Constants::TAG_BTN_STORE_NEXT_WEPN, "TAG_BTN_STORE_NEXT_WEPN"},
        {Constants::KEY_EQUIPED_WEAPON, "equiepdWeapon"},
        {Constants::KEY_WEAPON_PURCHASED, "KEY_WEAPON_PURCHASED"},
        {Constants::KEY_UPGRADE_INDEX_WEAPON, "KEY_UPGRADE_INDEX_WEAPON"},
        {Constants::TAG_BTN_LVLEND_NEXT, "TAG_BTN_LVLEND_NEXT"},
        {Constants::TAG_BTN_LVLEND_HOME, "TAG_BTN_LVLEND_HOME"},
        {Constants::TAG_BTN_LVLEND_RETRY, "TAG_BTN_LVLEND_RETRY"},
        {Constants::TAG_BTN_OBJECTIVE_START, "TAG_BTN_OBJECTIVE_START"},
        {Constants::TAG_BTN_PAUSE_RESUME, "TAG_BTN_PAUSE_RESUME"},
        {Constants::TAG_BTN_PAUSE_RESTART, "TAG_BTN_PAUSE_RESTART"},
        {Constants::TAG_BTN_PAUSE_HOME, "TAG_BTN_PAUSE_HOME"},
        {Constants::levelNextPresses, "level"},
        {Constants::currentLevel, "CurrentLevel"},
        {Constants::consentAccepted, "ConsentAccepted"},
        {Constants::consentValue, "ConsentValue"},
        {Sniper::Constants::DAILY_BONUS_DONT_SHOW_AGAIN, "DAILY_BONUS_DONT_SHOW_AGAIN"},
        {Sniper::Constants::DAILY_BONUS_NUMBER, "DAILY_BONUS_NUMBER_"},
        {Sniper::Constants::DAILY_BONUS_LAST_TIME, "DAILY_BONUS_LAST_TIME_"},
    };
    for (const auto& [field, expected] : table) EXPECT_EQ(field, expected);
}

TEST(ConstantsTest, NumberedKeysAppendThePlainDecimalNumber) {
    EXPECT_EQ(Constants::LevelsUnlockedKey(0), "LevelsUnlocked0");
    EXPECT_EQ(Constants::LevelsUnlockedKey(2), "LevelsUnlocked2");
    EXPECT_EQ(Constants::WeaponPurchasedKey(3), "KEY_WEAPON_PURCHASED3");
    // Two-digit numbers show that the whole number is appended without padding or a separator: 10
    // gives KEY_WEAPON_PURCHASED10.
    EXPECT_EQ(Constants::WeaponPurchasedKey(10), "KEY_WEAPON_PURCHASED10");
    EXPECT_EQ(Constants::UpgradeIndexWeaponKey(0), "KEY_UPGRADE_INDEX_WEAPON0");
    EXPECT_EQ(Constants::UpgradeIndexWeaponKey(12), "KEY_UPGRADE_INDEX_WEAPON12");
}

TEST(ConstantsTest, EachFailHintHasItsTextAndOtherValuesNone) {
    using Hint = Constants::LevelFailHintEnum;
    // The rows stand in the numeric order of the enumerators, because the loop compares each value
    // with its row index. A new hint needs its row at the matching place. Some texts occur twice,
    // such as values 3 and 13 or 4 and 5, so a text does not identify its hint.
    const std::vector<std::pair<Hint, std::string>> table = {
        {Hint::PLAYER_DEATH, "You are DEAD, The Hunter Becomes the HUNTED"},
        {Hint::HEADSHOT, "You MISSED the HEADSHOT, TRY AGAIN."},
        {Hint::INNOCENTKILL, "You KILLED an Innocent Bystander"},
        {Hint::WRONG_GUY, "You Killed the Wrong Animal!"},
        {Hint::ANIMAL_ESCAPED, "You are Too SLOW, Pick UP the PACE!"},
        {Hint::HUNTER_CAME_BACK, "You are Too SLOW, Pick UP the PACE!"},
        {Hint::POLICE_KILL, "You cannot kill Police Officers!"},
        {Hint::WASTED_BULLET, "You wasted the Bullet!"},
        {Hint::SNIPER_DEATH, "Watch out for the Sniper!"},
        {Hint::RESCUE_HOSTAGE_FIRST, "Rescue The Hostage First!"},
        {Hint::WORK_DONE, "Too Slow. Animals are hidden now."},
        {Hint::DRONE_CAUGHT, "The Drone has captured your location. You are DOOMED"},
        {Hint::EXPLODED_KILL, "You failed to make it look like an Accident"},
        {Hint::OTHER_ANIMAL, "You Killed the Wrong Animal!"},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& [hint, text] = table[i];
        // Pins the number behind each name, since callers may also pass a plain int. An enumerator
        // inserted in the middle would shift the later ones and fail from that row on.
        EXPECT_EQ(static_cast<int>(hint), static_cast<int>(i));
        EXPECT_EQ(Constants::LevelFailHintTexts(hint), text) << "hint " << i;
        // The int form must agree with the enum form above for the same hint.
        EXPECT_EQ(Constants::LevelFailHintTexts(static_cast<int>(i)), text) << "hint " << i;
    }
    // The 14 rows cover 0 to 13, so 14 is the first value past the end. The negative value and the
    // two int limits must also give an empty text and not index out of range.
    for (int outside : {14, -1, INT_MIN, INT_MAX}) EXPECT_EQ(Constants::LevelFailHintTexts(outside), "") << outside;
}

TEST(ConstantsTest, AchievementsHaveDistinctIdsAndOtherValuesNone) {
    // A set drops duplicates, so its final size counts the distinct ids.
    std::set<std::string> ids;
    for (int i = 0; i <= static_cast<int>(Constants::AchievementID::ClearChapter6); ++i) {
        const std::string id = Constants::GetAchievementID(i);
        // An empty id would still count as one entry in the set, so emptiness is checked
        // separately.
        EXPECT_FALSE(id.empty()) << i;
        ids.insert(id);
    }
    // Eight distinct ids need at least eight passes, and value 8 must give an empty id below.
    // Together these fix ClearChapter6 at 7. A new achievement changes the loop's end, this count
    // and the first value outside.
    EXPECT_EQ(ids.size(), 8u);
    // Ties the enumerator to the number 1 and checks that both forms of the call lead to the same
    // id.
    EXPECT_EQ(Constants::GetAchievementID(Constants::AchievementID::FirstHeadShot), Constants::GetAchievementID(1));
    EXPECT_EQ(Constants::GetAchievementID(8), "");
    EXPECT_EQ(Constants::GetAchievementID(-1), "");
    // Only the presence of the id is checked, not its text.
    EXPECT_FALSE(Constants::GetLeaderBoardID().empty());
}

TEST(ConstantsTest, ScenesAreNamedByTheirEnumerators) {
    using Scene = Constants::SceneNameEnum;
    // As with the hints, the rows follow the numeric order, here 0 to 3.
    const std::vector<std::pair<Scene, std::string>> table = {
        {Scene::LoadingScene, "LoadingScene"},
        {Scene::MenuScene, "MenuScene"},
        {Scene::GamePlayScene, "GamePlayScene"},
        {Scene::SplashScene, "SplashScene"},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<int>(table[i].first), static_cast<int>(i));
        EXPECT_EQ(Constants::SceneName(table[i].first), table[i].second);
    }
    // 4 is the first value after the table's last row and must give an empty name.
    EXPECT_EQ(Constants::SceneName(static_cast<Scene>(4)), "");
}

class StoredConstantsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own engine. It must
    // exist before the first Preferences call and lives until the test ends.
    Platform::Engine engine;
};

TEST_F(StoredConstantsTest, DailyBonusValuesHaveTheirDefaultsAndKeys) {
    // Nothing has been stored yet, so these three values are the getters' own defaults. Note that
    // this one is 1, not 0.
    EXPECT_EQ(Sniper::Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(Sniper::Constants::GetDailyBonusNumber(), 0);
    EXPECT_EQ(Sniper::Constants::GetDailyBonusLastTime(), "");
    // Reading the default must not create the key, otherwise a later HasKey could not tell "never
    // claimed" from a stored time.
    EXPECT_FALSE(Preferences::HasKey("DAILY_BONUS_LAST_TIME_"));

    Sniper::Constants::SetDailyBonusDontShowAgain(0);
    Sniper::Constants::SetDailyBonusNumber(4);
    // The time is kept as text. This number is far outside the range of a 32-bit int, and its sign
    // and every digit must come back unchanged.
    Sniper::Constants::SetDailyBonusLastTime("-8584509123456789012");
    // The fallback 1 differs from the stored 0, so a missing or misspelled key cannot pass. The
    // fallback 0 against 4 on the next line does the same.
    EXPECT_EQ(Preferences::GetInt("DAILY_BONUS_DONT_SHOW_AGAIN", 1), 0);
    EXPECT_EQ(Preferences::GetInt("DAILY_BONUS_NUMBER_", 0), 4);
    EXPECT_EQ(Preferences::GetString("DAILY_BONUS_LAST_TIME_"), "-8584509123456789012");
    EXPECT_EQ(Sniper::Constants::GetDailyBonusNumber(), 4);
    EXPECT_EQ(Sniper::Constants::GetDailyBonusLastTime(), "-8584509123456789012");

    // Once the key is gone, the getter must return to its empty default and not to the last value
    // it was given.
    Preferences::DeleteKey("DAILY_BONUS_LAST_TIME_");
    EXPECT_EQ(Sniper::Constants::GetDailyBonusLastTime(), "");
}

TEST_F(StoredConstantsTest, UpgradeIndexIsPerWeaponAndSavingStoresOne) {
    EXPECT_EQ(PlayerPrefManager::getUpdateIndexOfWeapon(3), 0);
    // The call takes only the weapon, not a level: the value stored is 1, under the key that ends
    // in that weapon's number.
    PlayerPrefManager::saveUpdateIndexOfWeapon(3);
    EXPECT_EQ(Preferences::GetInt("KEY_UPGRADE_INDEX_WEAPON3", 0), 1);
    EXPECT_EQ(PlayerPrefManager::getUpdateIndexOfWeapon(3), 1);
    // Weapon 2 still reads 0, so saving for weapon 3 did not touch its neighbour.
    EXPECT_EQ(PlayerPrefManager::getUpdateIndexOfWeapon(2), 0);

    // The raw write shows that the getter returns whatever number is stored and is not limited to
    // the 0 and 1 seen above.
    Preferences::SetInt("KEY_UPGRADE_INDEX_WEAPON10", 4);  // as the store writes a later level
    EXPECT_EQ(PlayerPrefManager::getUpdateIndexOfWeapon(10), 4);
}

} // namespace

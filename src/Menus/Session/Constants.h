#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Core/Binder.h"

namespace SingleSceneTemplate {

/// The shared vocabulary of the game: stored-preference keys, button tags, scene names, the
/// level-fail hints and the achievement ids. Every stored key is spelled here exactly as saves
/// carry it, odd forms included ("equiepdWeapon"): a different spelling loses the player's data.
class Constants {
public:
    // ---- stored keys ----
    static constexpr std::string_view coins = "Coins";
    static constexpr std::string_view xp = "XP";
    static constexpr std::string_view kills = "Kills";
    static constexpr std::string_view quality = "Quality";
    static constexpr std::string_view sound = "Sound";
    static constexpr std::string_view music = "Music";
    static constexpr std::string_view rateUs = "RateUs";
    static constexpr std::string_view rateCount = "RateCount";
    static constexpr std::string_view gun = "Gun";
    /// Prefix: + chapter number gives the count of playable levels of that chapter.
    static constexpr std::string_view levelsUnlocked = "LevelsUnlocked";
    static constexpr std::string_view chapterUnlocked = "ChapterUnlocked";
    static constexpr std::string_view firstKill = "FirstKill";
    static constexpr std::string_view firstHeadshot = "FirstHeadshot";
    static constexpr std::string_view showAdLevelFailComplete = "ShowAdLevelFailComplete";
    static constexpr std::string_view showAdLevelPause = "ShowAdLevelPause";

    // ---- button tags (the scene objects' tags) ----
    static constexpr std::string_view TAG_BTN_MMPLAY = "TAG_BTN_MMPLAY";
    static constexpr std::string_view TAG_BTN_MMSTORE = "TAG_BTN_MMSTORE";
    static constexpr std::string_view TAG_BTN_MMABOUTUS = "TAG_BTN_MMABOUTUS";
    static constexpr std::string_view TAG_BTN_ABOUTUS_BACK = "TAG_BTN_ABOUTUS_BACK";
    static constexpr std::string_view TAG_BTN_LSBACK = "TAG_BTN_LSBACK";
    static constexpr std::string_view TAG_BTN_LSPlAY = "TAG_BTN_LSPlAY";
    static constexpr std::string_view TAG_BTN_STBACK = "TAG_BTN_STBACK";
    static constexpr std::string_view TAG_BTN_STORE_PREV_WEPN = "TAG_BTN_STORE_PREV_WEPN";
    static constexpr std::string_view TAG_BTN_STORE_NEXT_WEPN = "TAG_BTN_STORE_NEXT_WEPN";

    // ---- weapon keys ----
    /// 0-based index of the equipped weapon.
    static constexpr std::string_view KEY_EQUIPED_WEAPON = "equiepdWeapon";
    /// Prefix: + weapon number; 1 = that weapon is owned.
    static constexpr std::string_view KEY_WEAPON_PURCHASED = "KEY_WEAPON_PURCHASED";
    /// Prefix: + weapon number; that weapon's upgrade level.
    static constexpr std::string_view KEY_UPGRADE_INDEX_WEAPON = "KEY_UPGRADE_INDEX_WEAPON";

    // ---- more button tags ----
    static constexpr std::string_view TAG_BTN_LVLEND_NEXT = "TAG_BTN_LVLEND_NEXT";
    static constexpr std::string_view TAG_BTN_LVLEND_HOME = "TAG_BTN_LVLEND_HOME";
    static constexpr std::string_view TAG_BTN_LVLEND_RETRY = "TAG_BTN_LVLEND_RETRY";
    static constexpr std::string_view TAG_BTN_OBJECTIVE_START = "TAG_BTN_OBJECTIVE_START";
    static constexpr std::string_view TAG_BTN_PAUSE_RESUME = "TAG_BTN_PAUSE_RESUME";
    static constexpr std::string_view TAG_BTN_PAUSE_RESTART = "TAG_BTN_PAUSE_RESTART";
    static constexpr std::string_view TAG_BTN_PAUSE_HOME = "TAG_BTN_PAUSE_HOME";

    // ---- other stored keys, written and read by single screens; kept here so saves have one spelling list ----
    /// Count of level-end next presses.
    static constexpr std::string_view levelNextPresses = "level";
    /// Read by the helicopter set piece, written by nothing.
    static constexpr std::string_view currentLevel = "CurrentLevel";
    /// 1 once the consent question has been answered.
    static constexpr std::string_view consentAccepted = "ConsentAccepted";
    /// The consent answer: 1 yes, 0 no.
    static constexpr std::string_view consentValue = "ConsentValue";

    /// Scenes are loaded by the text of these names (SceneName), so the scene files carry them exactly.
    enum class SceneNameEnum : std::int32_t { LoadingScene = 0, MenuScene = 1, GamePlayScene = 2, SplashScene = 3 };

    /// Why a level failed; LevelFailHintTexts gives the line the fail screen shows.
    enum class LevelFailHintEnum : std::int32_t {
        PLAYER_DEATH = 0,
        HEADSHOT = 1,
        INNOCENTKILL = 2,
        WRONG_GUY = 3,
        ANIMAL_ESCAPED = 4,
        HUNTER_CAME_BACK = 5,
        POLICE_KILL = 6,
        WASTED_BULLET = 7,
        SNIPER_DEATH = 8,
        RESCUE_HOSTAGE_FIRST = 9,
        WORK_DONE = 10,
        DRONE_CAUGHT = 11,
        EXPLODED_KILL = 12,
        OTHER_ANIMAL = 13,
    };

    enum class AchievementID : std::int32_t {
        FirstKill = 0,
        FirstHeadShot = 1,
        ClearChapter1 = 2,
        ClearChapter2 = 3,
        ClearChapter3 = 4,
        ClearChapter4 = 5,
        ClearChapter5 = 6,
        ClearChapter6 = 7,
    };

    /// The hint text of a fail reason 0..13; the empty string for any other value.
    static std::string LevelFailHintTexts(int failHint);
    static std::string LevelFailHintTexts(LevelFailHintEnum failHint) {
        return LevelFailHintTexts(static_cast<int>(failHint));
    }
    /// The game-services id of achievement 0..7; the empty string for any other value.
    static std::string GetAchievementID(int achievement);
    static std::string GetAchievementID(AchievementID achievement) {
        return GetAchievementID(static_cast<int>(achievement));
    }
    static std::string GetLeaderBoardID();

    /// The scene's name as its file carries it ("GamePlayScene"); empty for a value outside the enumeration.
    static std::string SceneName(SceneNameEnum scene);

    // ---- numbered keys: prefix + number in plain decimal, no separator ----
    /// "LevelsUnlocked" + chapter (0-based): LevelsUnlocked2.
    static std::string LevelsUnlockedKey(int chapter);
    /// "KEY_WEAPON_PURCHASED" + weapon (0-based): KEY_WEAPON_PURCHASED10.
    static std::string WeaponPurchasedKey(int weapon);
    /// "KEY_UPGRADE_INDEX_WEAPON" + weapon (0-based).
    static std::string UpgradeIndexWeaponKey(int weapon);
};

} // namespace SingleSceneTemplate

SNIPER_ENUM_NAMES(SingleSceneTemplate::Constants::SceneNameEnum,
                  {"LoadingScene", SingleSceneTemplate::Constants::SceneNameEnum::LoadingScene},
                  {"MenuScene", SingleSceneTemplate::Constants::SceneNameEnum::MenuScene},
                  {"GamePlayScene", SingleSceneTemplate::Constants::SceneNameEnum::GamePlayScene},
                  {"SplashScene", SingleSceneTemplate::Constants::SceneNameEnum::SplashScene});

SNIPER_ENUM_NAMES(SingleSceneTemplate::Constants::LevelFailHintEnum,
                  {"PLAYER_DEATH", SingleSceneTemplate::Constants::LevelFailHintEnum::PLAYER_DEATH},
                  {"HEADSHOT", SingleSceneTemplate::Constants::LevelFailHintEnum::HEADSHOT},
                  {"INNOCENTKILL", SingleSceneTemplate::Constants::LevelFailHintEnum::INNOCENTKILL},
                  {"WRONG_GUY", SingleSceneTemplate::Constants::LevelFailHintEnum::WRONG_GUY},
                  {"ANIMAL_ESCAPED", SingleSceneTemplate::Constants::LevelFailHintEnum::ANIMAL_ESCAPED},
                  {"HUNTER_CAME_BACK", SingleSceneTemplate::Constants::LevelFailHintEnum::HUNTER_CAME_BACK},
                  {"POLICE_KILL", SingleSceneTemplate::Constants::LevelFailHintEnum::POLICE_KILL},
                  {"WASTED_BULLET", SingleSceneTemplate::Constants::LevelFailHintEnum::WASTED_BULLET},
                  {"SNIPER_DEATH", SingleSceneTemplate::Constants::LevelFailHintEnum::SNIPER_DEATH},
                  {"RESCUE_HOSTAGE_FIRST", SingleSceneTemplate::Constants::LevelFailHintEnum::RESCUE_HOSTAGE_FIRST},
                  {"WORK_DONE", SingleSceneTemplate::Constants::LevelFailHintEnum::WORK_DONE},
                  {"DRONE_CAUGHT", SingleSceneTemplate::Constants::LevelFailHintEnum::DRONE_CAUGHT},
                  {"EXPLODED_KILL", SingleSceneTemplate::Constants::LevelFailHintEnum::EXPLODED_KILL},
                  {"OTHER_ANIMAL", SingleSceneTemplate::Constants::LevelFailHintEnum::OTHER_ANIMAL});

SNIPER_ENUM_NAMES(SingleSceneTemplate::Constants::AchievementID,
                  {"FirstKill", SingleSceneTemplate::Constants::AchievementID::FirstKill},
                  {"FirstHeadShot", SingleSceneTemplate::Constants::AchievementID::FirstHeadShot},
                  {"ClearChapter1", SingleSceneTemplate::Constants::AchievementID::ClearChapter1},
                  {"ClearChapter2", SingleSceneTemplate::Constants::AchievementID::ClearChapter2},
                  {"ClearChapter3", SingleSceneTemplate::Constants::AchievementID::ClearChapter3},
                  {"ClearChapter4", SingleSceneTemplate::Constants::AchievementID::ClearChapter4},
                  {"ClearChapter5", SingleSceneTemplate::Constants::AchievementID::ClearChapter5},
                  {"ClearChapter6", SingleSceneTemplate::Constants::AchievementID::ClearChapter6});

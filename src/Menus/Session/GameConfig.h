#pragma once
#include <array>
#include <string>
#include <string_view>

/// The game's configuration values, kept out of the code in assets/data/config.json: the web,
/// store and mail addresses the panels open and the game-services ids. Read once per assets folder;
/// a missing or malformed file is reported with one line naming the file and the place, and its
/// values then read as empty (the buttons that need them do nothing).
class GameConfig {
public:
    /// Where the file sits among the assets.
    static constexpr std::string_view file = "data/config.json";
    static constexpr std::size_t socialCount = 4;
    static constexpr std::size_t achievementCount = 8;

    /// The game's own application id in the app store.
    std::string applicationId;
    /// An app's store page is this prefix followed by its id ("market://details?id=").
    std::string storeDetailsPrefix;
    /// The maker's page listing its other games.
    std::string developerPage;
    std::string privacyPolicy;
    std::string termsOfService;
    /// The maker's pages on four social networks, in the about-us panel's button order.
    std::array<std::string, socialCount> social;
    std::string supportMail;
    /// One game-services id per achievement, in AchievementID order, and the leaderboard's.
    std::array<std::string, achievementCount> achievements;
    std::string leaderboard;

    /// The configuration of the running engine's assets (or of ./assets when no engine runs).
    static const GameConfig& Current();
    /// Parses the file's text; on failure returns false with error naming the file and the place.
    static bool Parse(std::string_view text, std::string_view fileName, GameConfig& config, std::string& error);

    /// The store page of an app: the details prefix and the id; empty when either is missing.
    std::string StorePage(std::string_view appId) const;
    /// The game's own store page.
    std::string OwnStorePage() const { return StorePage(applicationId); }
    /// The address of social network index (0..3), else empty.
    std::string Social(int index) const;
    /// The id of achievement index (0..7), else empty.
    std::string Achievement(int index) const;
};

#pragma once
#include <string>
#include <string_view>

/// The player's shooting record, kept in the stored preferences beside the progress: shots, hits,
/// headshots, the longest kill, kills per animal kind and per rifle, and the accuracy of each of
/// the last levels played (for the statistics screen's chart). Only adds up: nothing of the game
/// reads these keys to decide anything.
class Statistics {
public:
    static constexpr std::string_view shotsKey = "StatShots";
    static constexpr std::string_view hitsKey = "StatHits";
    static constexpr std::string_view headshotsKey = "StatHeadshots";
    /// Metres, the longest distance of a kill.
    static constexpr std::string_view longestKillKey = "StatLongestKill";
    /// Prefix: + the animal's kind (its name without copy numbers: "Deer").
    static constexpr std::string_view animalKillsKey = "StatKills_";
    /// Prefix: + the rifle's 0-based number.
    static constexpr std::string_view rifleKillsKey = "StatRifleKills";
    /// Levels finished (won or lost) since the record began.
    static constexpr std::string_view levelsPlayedKey = "StatLevels";
    /// Prefix: + slot 0..chartLevels-1: the accuracy (0 to 1) of a level, in a ring by levels played.
    static constexpr std::string_view levelAccuracyKey = "StatLevelAccuracy";
    /// Levels the chart shows.
    static constexpr int chartLevels = 20;
};

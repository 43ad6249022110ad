#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class GameObject;
}

/// The player's shooting record, kept in the stored preferences beside the progress: shots, hits,
/// headshots, the longest kill, kills per animal kind and per rifle, and the accuracy of each of
/// the last levels played (for the statistics screen's chart). It only adds up: nothing of the
/// game reads these keys to decide anything.
class Statistics {
public:
    static constexpr std::string_view shotsKey = "StatShots";
    static constexpr std::string_view hitsKey = "StatHits";
    static constexpr std::string_view headshotsKey = "StatHeadshots";
    /// Metres, the longest distance of a kill.
    static constexpr std::string_view longestKillKey = "StatLongestKill";
    /// Prefix: + the target's kind, its object's name without copy numbers ("Deer2" -> "Deer").
    static constexpr std::string_view animalKillsKey = "StatKills_";
    /// Prefix: + the rifle's 0-based number.
    static constexpr std::string_view rifleKillsKey = "StatRifleKills";
    /// Levels finished (won or lost) with at least one shot, since the record began.
    static constexpr std::string_view levelsPlayedKey = "StatLevels";
    /// Prefix: + slot 0..chartLevels-1: the accuracy (0 to 1) of a level, in a ring by levels played.
    static constexpr std::string_view levelAccuracyKey = "StatLevelAccuracy";
    /// Levels the chart shows.
    static constexpr int chartLevels = 20;

    /// The player's rifle fired a shot.
    static void ShotFired();
    /// A shot of the player struck an animal or a person; counted once per shot (a spread of
    /// pellets, or a bullet carried in bullet time, is one hit).
    static void TargetHit(bool headshot);
    /// The player killed target from distance metres away (negative: not known).
    static void TargetKilled(const Platform::GameObject& target, float distance);
    /// A level starts: its own count of shots and hits begins.
    static void LevelStarted();
    /// The level ended: its accuracy joins the chart when it had a shot.
    static void LevelEnded();

    /// "Deer2" -> "Deer", "Lion (1)" -> "Lion": the leading letters of the name ("Target" when none).
    static std::string KindOf(std::string_view name);

    struct Summary {
        int shots = 0, hits = 0, headshots = 0;
        float longestKill = 0;
        /// Kind and kills, most kills first.
        std::vector<std::pair<std::string, int>> kindKills;
        /// Rifle number (0-based) and kills, by rifle.
        std::vector<std::pair<int, int>> rifleKills;
        /// The last levels' accuracies, oldest first (at most chartLevels).
        std::vector<float> recentAccuracy;
        /// hits / shots, 0 without a shot.
        float accuracy() const { return shots > 0 ? static_cast<float>(hits) / static_cast<float>(shots) : 0.0f; }
    };
    /// The record as stored.
    static Summary Read();

private:
    static void Add(std::string_view key, int amount = 1);
    static inline bool shotOpen_ = false;       // the last shot has not hit yet
    static inline bool shotHeadCounted_ = false;
    static inline int levelShots_ = 0, levelHits_ = 0;
};

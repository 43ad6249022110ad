#include "Menus/Session/Statistics.h"

#include <algorithm>
#include <cctype>

#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"

using Platform::Preferences;

namespace {

constexpr int largestRifle = 99;

std::string Key(std::string_view prefix, std::string_view rest) { return std::string(prefix) + std::string(rest); }
std::string Key(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

} // namespace

void Statistics::Add(std::string_view key, int amount) { Preferences::SetInt(key, Preferences::GetInt(key, 0) + amount); }

void Statistics::ShotFired() {
    Add(shotsKey);
    ++levelShots_;
    shotOpen_ = true;
    shotHeadCounted_ = false;
}

void Statistics::TargetHit(bool headshot) {
    if (!shotOpen_) return;  // damage without a shot of this run (a script's call): no hit to count
    if (headshot && !shotHeadCounted_) {
        Add(headshotsKey);
        shotHeadCounted_ = true;
    }
    if (levelHits_ >= levelShots_) return;
    Add(hitsKey);
    ++levelHits_;
}

void Statistics::TargetKilled(const Platform::GameObject& target, float distance) {
    Add(Key(animalKillsKey, KindOf(target.name())));
    const int rifle = SessionManager::currentSelectedGunIndex - 1;
    if (rifle >= 0 && rifle <= largestRifle) Add(Key(rifleKillsKey, rifle));
    if (distance > Preferences::GetFloat(longestKillKey, 0)) Preferences::SetFloat(longestKillKey, distance);
}

void Statistics::LevelStarted() {
    levelShots_ = levelHits_ = 0;
    shotOpen_ = false;
}

void Statistics::LevelEnded() {
    if (levelShots_ > 0) {
        const int played = Preferences::GetInt(levelsPlayedKey, 0);
        const float accuracy = std::min(1.0f, static_cast<float>(levelHits_) / static_cast<float>(levelShots_));
        Preferences::SetFloat(Key(levelAccuracyKey, played % chartLevels), accuracy);
        Preferences::SetInt(levelsPlayedKey, played + 1);
    }
    LevelStarted();
}

std::string Statistics::KindOf(std::string_view name) {
    std::string kind;
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        kind += c;
    }
    if (kind.size() > 32) kind.resize(32);
    return kind.empty() ? "Target" : kind;
}

Statistics::Summary Statistics::Read() {
    Summary summary;
    summary.shots = Preferences::GetInt(shotsKey, 0);
    summary.hits = Preferences::GetInt(hitsKey, 0);
    summary.headshots = Preferences::GetInt(headshotsKey, 0);
    summary.longestKill = Preferences::GetFloat(longestKillKey, 0);
    for (const auto& [key, value] : Platform::Engine::Current().preferences.Entries()) {
        const int* kills = std::get_if<int>(&value);
        if (!kills) continue;
        if (key.starts_with(animalKillsKey)) summary.kindKills.emplace_back(key.substr(animalKillsKey.size()), *kills);
        else if (key.starts_with(rifleKillsKey)) {
            const std::string number = key.substr(rifleKillsKey.size());
            if (!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit) && number.size() <= 2)
                summary.rifleKills.emplace_back(std::stoi(number), *kills);
        }
    }
    std::stable_sort(summary.kindKills.begin(), summary.kindKills.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::sort(summary.rifleKills.begin(), summary.rifleKills.end());
    const int played = Preferences::GetInt(levelsPlayedKey, 0);
    for (int level = std::max(0, played - chartLevels); level < played; ++level)
        summary.recentAccuracy.push_back(Preferences::GetFloat(Key(levelAccuracyKey, level % chartLevels), 0));
    return summary;
}

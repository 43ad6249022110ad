#include "Menus/SaveSchema.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "Menus/LowEndPreset.h"
#include "Menus/Session/ComfortSettings.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/SniperConstants.h"
#include "Menus/Session/Statistics.h"
#include "Weapons/DesktopLook.h"

namespace {

using Kind = SaveSchema::Kind;
using GameKeys = SingleSceneTemplate::Constants;
using BonusKeys = Sniper::Constants;

constexpr double most = 1e9;  // counters: coins, experience, kills, shots

constexpr SaveSchema::Entry Whole(std::string_view key, double min, double max) {
    return {key, Kind::Int, SaveSchema::Suffix::None, 0, min, max};
}
constexpr SaveSchema::Entry Decimal(std::string_view key, double min, double max) {
    return {key, Kind::Float, SaveSchema::Suffix::None, 0, min, max};
}
constexpr SaveSchema::Entry Numbered(std::string_view prefix, Kind kind, int lastSuffix, double min, double max) {
    return {prefix, kind, SaveSchema::Suffix::Number, lastSuffix, min, max};
}
constexpr SaveSchema::Entry Named(std::string_view prefix, double min, double max) {
    return {prefix, Kind::Int, SaveSchema::Suffix::Name, 0, min, max};
}

const SaveSchema::Entry entries[] = {
    Whole(GameKeys::coins, 0, most),
    Whole(GameKeys::xp, 0, most),
    Whole(GameKeys::kills, 0, most),
    Decimal(GameKeys::quality, 0, 1),
    Decimal(GameKeys::sound, 0, 1),
    Decimal(GameKeys::music, 0, 1),
    Whole(GameKeys::rateUs, 0, 1),
    Whole(GameKeys::rateCount, 0, most),
    Whole(GameKeys::gun, 0, 99),
    Numbered(GameKeys::levelsUnlocked, Kind::Int, 99, 0, 1000),
    Whole(GameKeys::chapterUnlocked, 0, 99),
    Whole(GameKeys::firstKill, 0, 1),
    Whole(GameKeys::firstHeadshot, 0, 1),
    Whole(GameKeys::showAdLevelFailComplete, 0, most),
    Whole(GameKeys::showAdLevelPause, 0, most),
    Whole(GameKeys::KEY_EQUIPED_WEAPON, 0, 99),
    Numbered(GameKeys::KEY_WEAPON_PURCHASED, Kind::Int, 99, 0, 1),
    Numbered(GameKeys::KEY_UPGRADE_INDEX_WEAPON, Kind::Int, 99, 0, 99),
    Whole(GameKeys::levelNextPresses, 0, most),
    Whole(GameKeys::currentLevel, 0, 1000),
    Whole(GameKeys::consentAccepted, 0, 1),
    Whole(GameKeys::consentValue, 0, 1),
    Whole(BonusKeys::DAILY_BONUS_DONT_SHOW_AGAIN, 0, 1),
    Whole(BonusKeys::DAILY_BONUS_NUMBER, 0, 6),
    {BonusKeys::DAILY_BONUS_LAST_TIME, Kind::String, SaveSchema::Suffix::None, 0, 0, 0},
    Decimal(DesktopLook::sensitivityKey, 0.2, 3),
    Decimal(DesktopLook::zoomedSensitivityKey, 0.2, 3),
    Whole(DesktopLook::invertKey, 0, 1),
    Whole(ComfortSettings::leftHandedKey, 0, 1),
    Whole(ComfortSettings::colourBlindKey, 0, 1),
    Whole(ComfortSettings::alarmMarksKey, 0, 1),
    Whole(LowEndPreset::key, 0, 1),
    Whole(Statistics::shotsKey, 0, most),
    Whole(Statistics::hitsKey, 0, most),
    Whole(Statistics::headshotsKey, 0, most),
    Decimal(Statistics::longestKillKey, 0, 100000),
    Named(Statistics::animalKillsKey, 0, most),
    Numbered(Statistics::rifleKillsKey, Kind::Int, 99, 0, most),
    Whole(Statistics::levelsPlayedKey, 0, most),
    Numbered(Statistics::levelAccuracyKey, Kind::Float, Statistics::chartLevels - 1, 0, 1),
};

/// key is prefix + a name of up to 32 letters and digits.
bool NamedAfter(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) return false;
    const std::string_view name = key.substr(prefix.size());
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

/// The number after prefix in key, when key is prefix + a plain decimal number.
std::optional<int> NumberAfter(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    if (!std::isdigit(static_cast<unsigned char>(digits.front()))) return std::nullopt;  // no sign
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;  // "LevelsUnlocked01" is not a key
    int number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return number;
}

std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

const SaveSchema::Entry* SaveSchema::Find(std::string_view key) {
    for (const Entry& entry : entries) {
        switch (entry.suffix) {
        case Suffix::None:
            if (entry.key == key) return &entry;
            break;
        case Suffix::Number:
            if (const auto number = NumberAfter(key, entry.key); number && *number <= entry.lastSuffix) return &entry;
            break;
        case Suffix::Name:
            if (NamedAfter(key, entry.key)) return &entry;
            break;
        }
    }
    return nullptr;
}

std::optional<std::string> SaveSchema::Check(std::string_view key, const Platform::PreferenceValue& value) {
    const Entry* entry = Find(key);
    if (!entry) return "unknown key";
    double number = 0;
    switch (entry->kind) {
    case Kind::String:
        if (!std::holds_alternative<std::string>(value)) return "wants a text";
        return std::nullopt;
    case Kind::Int:
        if (!std::holds_alternative<int>(value)) return "wants a whole number";
        number = std::get<int>(value);
        break;
    case Kind::Float:
        if (std::holds_alternative<std::string>(value)) return "wants a number";
        number = std::holds_alternative<int>(value) ? std::get<int>(value) : std::get<float>(value);
        if (!std::isfinite(number)) return "wants a finite number";
        break;
    }
    if (number < entry->min || number > entry->max)
        return "out of range (" + Number(entry->min) + " to " + Number(entry->max) + ")";
    return std::nullopt;
}

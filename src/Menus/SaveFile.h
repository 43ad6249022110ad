#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Platform/Core/PreferenceStore.h"

/// A save as a readable JSON file, to keep, move to another machine or edit by hand:
///   {"save": "sniper-hunt", "version": 1, "preferences": {"Coins": 250, "Music": 0.5, ...}}
/// Whole numbers are stored as whole numbers, other numbers with a decimal point, texts as strings.
/// An import is checked whole against SaveSchema before anything is written: the first unknown key,
/// wrong type or value out of range refuses the file with one line naming the key, and the store
/// stays as it was. A good file replaces the whole store in one transaction.
class SaveFile {
public:
    static constexpr int version = 1;
    /// The file the settings panel's buttons write and read, in the data folder.
    static constexpr const char* settingsFileName = "save-export.json";
    /// A save holds a few hundred keys at most: anything larger is not one.
    static constexpr std::uintmax_t largestFile = 1 << 20;

    /// Writes every stored preference to path. Returns an error line, or nothing when written.
    static std::optional<std::string> Export(const Platform::PreferenceStore& store, const std::string& path);
    /// Reads and checks path; when it is good, replaces the store's contents with it and commits.
    /// Returns an error line ("save.json: "Coins": out of range (0 to 1e+09); nothing was imported"),
    /// or nothing when imported.
    static std::optional<std::string> Import(Platform::PreferenceStore& store, const std::string& path);

    /// The checked values of a save's text, or nothing with problem set (naming the key where there is one).
    static std::optional<std::map<std::string, Platform::PreferenceValue>> Read(const std::string& text,
                                                                               std::string& problem);
    static std::string Write(const Platform::PreferenceStore& store);
};

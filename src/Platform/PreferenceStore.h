#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

/// One stored value: integer, float or text.
using PreferenceValue = std::variant<int, float, std::string>;

/// Stored preferences (the player's progress and settings) in an SQLite file.
/// Writes made during a frame are committed together when the frame ends (EndFrame); a killed
/// process keeps every committed write and never leaves a torn store. A store that cannot be
/// opened or is corrupt is moved aside (renamed with the date and time) and a fresh one started.
class PreferenceStore {
public:
    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Opens or creates the store at path (its folder is created). Returns false only when not even
    /// a fresh store can be made; the store then keeps values in memory for this run.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PreferenceValue> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Commits the writes of the frame that just ended.
    void EndFrame();
    /// Commits now and forces the file to disk.
    void Save();

private:
    // implementation detail, see PreferenceStore.cpp
};

} // namespace Platform

#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

/// One stored value: integer, float or text.
using PreferenceValue = std::variant<int, float, std::string>;

/// Stored preferences (the player's progress and settings) in an SQLite file.
/// Writes made during a frame are committed together when the frame ends (EndFrame); a killed
/// process keeps every committed write and never leaves a torn store. Only a file that is not a
/// database (or is corrupt) is moved aside (renamed with the date and time) and a fresh one started.
/// A store that reads but cannot be written now (full disk, read-only file or folder) is read as it
/// is; changes are kept in memory, warned about once, and written when the store can be written again
/// (tried every few seconds at the end of a frame, and at every Save).
class PreferenceStore {
public:
    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Opens or creates the store at path (its folder is created). Returns false when the store could
    /// not be opened for writing; its values are then read if they can be, and changes kept in memory.
    bool Open(const std::string& path);
    void Close();
    /// True while the store is open for writing.
    bool IsOpen() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PreferenceValue> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    /// Every stored key with its value, sorted by key (a save's export).
    std::vector<std::pair<std::string, PreferenceValue>> Entries() const;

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
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    /// Why a file could not be used: SQLite's result code and a line for the player.
    struct OpenError {
        int code = 0;
        std::string reason;
    };

    std::optional<OpenError> OpenFile();
    std::optional<OpenError> CheckFile();
    std::optional<OpenError> CheckTableShape();
    std::optional<OpenError> PrepareStatements();
    std::optional<OpenError> LoadCache();
    std::optional<OpenError> Failed(int code) const;
    void CloseFile();
    bool StartAfresh(const OpenError& error);
    bool MoveAside(std::string& kept, std::string& error) const;

    bool KeepForLater(const OpenError& error);
    std::optional<OpenError> ReadWithoutWriting();
    std::optional<OpenError> OpenReadOnly(bool immutable);
    void TryWritingAgain();
    void WriteKeptChanges();

    void Set(std::string_view key, PreferenceValue value);
    void WriteRow(std::string_view key, const PreferenceValue& value);
    bool BeginFrameTransaction();
    void Commit();
    bool Step(sqlite3_stmt* statement);

    std::string path;
    Cache cache;
    // Declared before the statements so it is destroyed after them.
    std::unique_ptr<sqlite3, DatabaseCloser> db;
    Statement beginStatement;
    Statement commitStatement;
    Statement upsertStatement;
    Statement deleteStatement;
    Statement deleteAllStatement;
    /// Set once a failed write has been reported, so a broken disk logs once and not every frame.
    bool writeErrorReported = false;
    /// While the store cannot be written: the changes made since it was read (no value: deleted), in
    /// order, to be written when it can be; whether everything was deleted first; when to try again.
    bool keepingChanges = false;
    bool keptDeleteAll = false;
    std::vector<std::pair<std::string, std::optional<PreferenceValue>>> keptChanges;
    std::chrono::steady_clock::time_point nextWriteAttempt;
};

} // namespace Platform

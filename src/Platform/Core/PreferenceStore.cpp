#include "Platform/Core/PreferenceStore.h"

#include "Platform/Core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace Platform {
namespace {

// How a row says which type its value has. SQLite keeps the storage class of an untyped column, but
// stores a NaN as NULL, so the kind is kept beside the value.
enum Kind : int { intKind = 0, floatKind = 1, stringKind = 2 };

constexpr const char* createTableSql =
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr std::array<std::string_view, 3> tableColumns = {"key", "kind", "value"};

// Stamped on a store that is moved aside, so several kept stores sort by when they were found.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

// How often a store that could not be written is tried again.
constexpr std::chrono::seconds retryInterval(5);

// Checked before SQLite opens the file: on a file that is not a database it would still clear a journal
// lying beside it, and the kept store must be left exactly as it was found. An empty file is a new store.
bool HasDatabaseHeader(const std::string& file) {
    constexpr std::string_view magic("SQLite format 3\0", 16);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true; // missing or unreadable: SQLite reports it
    char header[16];
    std::size_t read = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    return read == 0 || std::string_view(header, read) == magic;
}

// quick_check lists every problem over several lines; the first specific one is enough for the log line.
std::string FirstProblem(const std::string& verdict) {
    std::size_t start = 0;
    while (verdict.compare(start, 3, "***") == 0 && verdict.find('\n', start) != std::string::npos)
        start = verdict.find('\n', start) + 1;
    return verdict.substr(start, verdict.find('\n', start) - start);
}

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// A file name inside a "file:" URI: the characters a URI gives a meaning are escaped.
std::string UriPath(const std::string& file) {
    std::string escaped;
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// SQLite binds a null pointer as NULL, so an empty view must still point at something.
const char* TextOf(std::string_view text) { return text.data() ? text.data() : ""; }

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A row whose kind and value disagree (written by something else) is skipped rather than guessed at.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* statement) {
    int type = sqlite3_column_type(statement, 2);
    switch (sqlite3_column_int(statement, 1)) {
    case intKind: {
        sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        if (type != SQLITE_INTEGER || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    case floatKind:
        if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (type != SQLITE_FLOAT) return std::nullopt;
        return static_cast<float>(sqlite3_column_double(statement, 2));
    case stringKind:
        if (type != SQLITE_TEXT) return std::nullopt;
        return ColumnText(statement, 2);
    default:
        return std::nullopt;
    }
}

// Same type and the same bits: -0.0 differs from 0.0 and a NaN equals itself, so neither is skipped wrongly.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (auto x = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

template <class T, class Cache>
const T* Find(const Cache& cache, std::string_view key) {
    auto entry = cache.find(key);
    return entry == cache.end() ? nullptr : std::get_if<T>(&entry->second);
}

} // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PreferenceStore::~PreferenceStore() { Close(); }

bool PreferenceStore::Open(const std::string& filePath) {
    Close();
    path = filePath;
    std::error_code ignored; // a folder that cannot be made shows up as a file that cannot be opened
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    auto error = OpenFile();
    if (!error) return true;
    if (IsDamage(error->code)) return StartAfresh(*error);
    return KeepForLater(*error);
}

// A store that exists and reads as a database is the player's progress: it is read as it is, never set
// aside, and this run's changes wait in memory until it can be written.
bool PreferenceStore::KeepForLater(const OpenError& error) {
    keepingChanges = true;
    nextWriteAttempt = std::chrono::steady_clock::now() + retryInterval;
    const std::string later = "; keeping changes in memory and saving them when it can be written";
    if (!Exists(path)) {
        Log::Warn("Preferences: cannot create a store at " + path + " (" + error.reason + ")" + later);
        return false;
    }
    if (auto readError = ReadWithoutWriting()) {
        Log::Warn("Preferences: " + path + " cannot be used now (" + error.reason + ") nor read (" +
                  readError->reason + ")" + later);
        return false;
    }
    Log::Warn("Preferences: " + path + " cannot be written now (" + error.reason + "); read it as it is" + later);
    return false;
}

// Reads the rows with a read-only connection; a folder where SQLite cannot make its shared-memory file
// (read-only, full) still allows reading the main file as immutable.
std::optional<PreferenceStore::OpenError> PreferenceStore::ReadWithoutWriting() {
    std::vector<std::string> madeByThisRead;
    for (const char* companion : {"-wal", "-shm"})
        if (!Exists(path + companion)) madeByThisRead.push_back(path + companion);
    auto error = OpenReadOnly(false);
    if (error) error = OpenReadOnly(true);
    CloseFile();
    // A log or shared-memory file made by a read-only connection is read-only like the store (and
    // empty): left there, it would keep the store unwritable once the store itself is writable again.
    std::error_code ignored;
    for (const auto& file : madeByThisRead) std::filesystem::remove(file, ignored);
    return error;
}

std::optional<PreferenceStore::OpenError> PreferenceStore::OpenReadOnly(bool immutable) {
    std::string name = path;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (immutable) {
        name = "file:" + UriPath(path) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    db.reset(handle);
    if (code != SQLITE_OK) return Failed(code);
    if (auto error = CheckTableShape()) return error;
    return LoadCache();
}

bool PreferenceStore::IsOpen() const { return db != nullptr; }

void PreferenceStore::Close() {
    Commit();
    CloseFile();
    cache.clear();
    writeErrorReported = false;
    keepingChanges = false;
    keptDeleteAll = false;
    keptChanges.clear();
}

// Keeps the unusable store (never deletes it: the player's progress may still be rescued from it) and
// starts an empty one in its place, reporting both in one line.
bool PreferenceStore::StartAfresh(const OpenError& error) {
    std::string problem = path + (IsDamage(error.code) ? " is corrupt (" : " cannot be opened (") + error.reason + ")";
    std::string kept, moveError;
    if (!MoveAside(kept, moveError)) {
        Log::Warn("Preferences: " + problem + " and could not be moved aside (" + moveError +
                  "); keeping preferences in memory for this run");
        return false;
    }
    auto freshError = OpenFile();
    if (freshError) {
        Log::Warn("Preferences: " + problem + "; kept it as " + kept + ", but a fresh store could not be created (" +
                  freshError->reason + "); keeping preferences in memory for this run");
        return false;
    }
    Log::Warn("Preferences: " + problem + "; kept it as " + kept + " and started a fresh store");
    return true;
}

// Renames the file with its -wal and -shm companions: a journal left behind would be replayed into the
// fresh store.
bool PreferenceStore::MoveAside(std::string& kept, std::string& error) const {
    std::string base = path + ".corrupt-" + TimeStamp();
    kept = base;
    for (int n = 2; Exists(kept) || Exists(kept + "-wal"); ++n) kept = base + "-" + std::to_string(n);
    std::error_code renameError;
    std::filesystem::rename(path, kept, renameError);
    if (renameError) {
        error = renameError.message();
        return false;
    }
    for (const char* companion : {"-wal", "-shm"})
        if (Exists(path + companion)) std::filesystem::rename(path + companion, kept + companion, renameError);
    return true;
}

std::optional<PreferenceStore::OpenError> PreferenceStore::OpenFile() {
    if (!HasDatabaseHeader(path)) return OpenError{SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(handle); // SQLite hands back a connection even when opening failed
    std::optional<OpenError> error;
    if (code != SQLITE_OK) error = Failed(code);
    if (!error) {
        sqlite3_busy_timeout(db.get(), 1000);
        error = CheckFile();
    }
    if (!error) error = PrepareStatements();
    if (!error) error = LoadCache();
    if (error) CloseFile();
    return error;
}

std::optional<PreferenceStore::OpenError> PreferenceStore::Failed(int code) const {
    return OpenError{code, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)};
}

// quick_check walks the pages; the table is checked before anything is written, so a store that is
// moved aside has not been touched. WAL with synchronous=NORMAL makes a commit an append without
// fsync that a killed process still keeps.
std::optional<PreferenceStore::OpenError> PreferenceStore::CheckFile() {
    // Before the first read: reading a log-mode store makes its shared-memory file, and one made while
    // the store is read-only is made read-only too, which would keep the store unwritable afterwards.
    if (sqlite3_db_readonly(db.get(), "main") == 1) return OpenError{SQLITE_READONLY, "the file is read-only"};
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (code != SQLITE_OK) return Failed(code);
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return Failed(code);
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok")
        return OpenError{SQLITE_CORRUPT, "damaged pages: " + FirstProblem(verdict)};
    check.reset();
    if (auto error = CheckTableShape()) return error;
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", createTableSql}) {
        code = sqlite3_exec(db.get(), setup, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return Failed(code);
    }
    return std::nullopt;
}

// No table yet is fine (a new store); a table with other columns belongs to something else.
std::optional<PreferenceStore::OpenError> PreferenceStore::CheckTableShape() {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), "SELECT name FROM pragma_table_info('preferences')", -1, &raw, nullptr);
    Statement columns(raw);
    if (code != SQLITE_OK) return Failed(code);
    std::size_t count = 0;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (count >= tableColumns.size() || ColumnText(columns.get(), 0) != tableColumns[count])
            return OpenError{SQLITE_CORRUPT, "its preferences table has unexpected columns"};
        ++count;
    }
    if (code != SQLITE_DONE) return Failed(code);
    if (count != 0 && count != tableColumns.size()) return OpenError{SQLITE_CORRUPT, "its preferences table has unexpected columns"};
    return std::nullopt;
}

std::optional<PreferenceStore::OpenError> PreferenceStore::PrepareStatements() {
    struct Entry {
        Statement& statement;
        const char* sql;
    };
    Entry entries[] = {
        {beginStatement, "BEGIN"},
        {commitStatement, "COMMIT"},
        {upsertStatement, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"},
        {deleteStatement, "DELETE FROM preferences WHERE key = ?1"},
        {deleteAllStatement, "DELETE FROM preferences"},
    };
    for (auto& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v3(db.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.statement.reset(raw);
        if (code != SQLITE_OK) return Failed(code);
    }
    return std::nullopt;
}

std::optional<PreferenceStore::OpenError> PreferenceStore::LoadCache() {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), "SELECT key, kind, value FROM preferences", -1, &raw, nullptr);
    Statement rows(raw);
    if (code != SQLITE_OK) return Failed(code);
    cache.clear();
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW)
        if (auto value = ReadValue(rows.get())) cache.insert_or_assign(ColumnText(rows.get(), 0), std::move(*value));
    if (code != SQLITE_DONE) {
        cache.clear();
        return Failed(code);
    }
    return std::nullopt;
}

void PreferenceStore::CloseFile() {
    beginStatement.reset();
    commitStatement.reset();
    upsertStatement.reset();
    deleteStatement.reset();
    deleteAllStatement.reset();
    db.reset(); // rolls back a transaction that could not be committed
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = Find<int>(cache, key);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = Find<float>(cache, key);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Find<std::string>(cache, key);
    return value ? *value : std::string(defaultValue);
}

std::optional<PreferenceValue> PreferenceStore::Get(std::string_view key) const {
    auto entry = cache.find(key);
    if (entry == cache.end()) return std::nullopt;
    return entry->second;
}

bool PreferenceStore::HasKey(std::string_view key) const { return cache.find(key) != cache.end(); }

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::Entries() const {
    std::vector<std::pair<std::string, PreferenceValue>> entries(cache.begin(), cache.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    auto entry = cache.find(key);
    if (entry != cache.end() && SameValue(entry->second, value)) return; // settings re-applied every frame cost nothing
    if (keepingChanges) keptChanges.emplace_back(std::string(key), value);
    WriteRow(key, value);
    if (entry != cache.end())
        entry->second = std::move(value);
    else
        cache.emplace(std::string(key), std::move(value));
}

void PreferenceStore::WriteRow(std::string_view key, const PreferenceValue& value) {
    if (!db || !BeginFrameTransaction()) return;
    sqlite3_stmt* upsert = upsertStatement.get();
    sqlite3_bind_text(upsert, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert, 2, intKind);
        sqlite3_bind_int(upsert, 3, *number);
    } else if (auto real = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert, 2, floatKind);
        sqlite3_bind_double(upsert, 3, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, stringKind);
        sqlite3_bind_text(upsert, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    Step(upsert);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto entry = cache.find(key);
    if (entry == cache.end()) return;
    cache.erase(entry);
    if (keepingChanges) keptChanges.emplace_back(std::string(key), std::nullopt);
    if (!db || !BeginFrameTransaction()) return;
    sqlite3_bind_text(deleteStatement.get(), 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(deleteStatement.get());
}

void PreferenceStore::DeleteAll() {
    cache.clear();
    if (keepingChanges) {
        keptDeleteAll = true;
        keptChanges.clear();
    }
    if (db && BeginFrameTransaction()) Step(deleteAllStatement.get());
}

void PreferenceStore::EndFrame() {
    Commit();
    if (keepingChanges && std::chrono::steady_clock::now() >= nextWriteAttempt) TryWritingAgain();
}

// Quiet while it still fails: the warning at open said what is going on.
void PreferenceStore::TryWritingAgain() {
    nextWriteAttempt = std::chrono::steady_clock::now() + retryInterval;
    Cache inMemory = cache;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (OpenFile()) {
        cache = std::move(inMemory);
        return;
    }
    WriteKeptChanges();
}

// The file was read again on opening; this run's changes go on top of it, in the order they were made.
void PreferenceStore::WriteKeptChanges() {
    keepingChanges = false;
    if (keptDeleteAll) DeleteAll();
    for (auto& [key, change] : keptChanges) {
        if (change) Set(key, std::move(*change));
        else DeleteKey(key);
    }
    std::size_t count = keptChanges.size();
    keptChanges.clear();
    keptDeleteAll = false;
    Commit();
    Log::Write("Preferences: " + path + " can be written again; saved " + std::to_string(count) + " changes kept in memory");
}

// A checkpoint syncs the log and then the database file, so everything committed so far is on disk
// even through a power cut; it also keeps the log from growing.
void PreferenceStore::Save() {
    if (keepingChanges) TryWritingAgain();
    Commit();
    if (db) sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool PreferenceStore::BeginFrameTransaction() {
    return !sqlite3_get_autocommit(db.get()) || Step(beginStatement.get());
}

// A commit that fails (busy, full disk) leaves its writes in the cache; they are tried again with the
// next frame's commit while the transaction is still open.
void PreferenceStore::Commit() {
    if (!db || sqlite3_get_autocommit(db.get())) return;
    if (Step(commitStatement.get())) writeErrorReported = false;
}

bool PreferenceStore::Step(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    bool done = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!done && !writeErrorReported) {
        Log::Warn("Preferences: could not write to " + path + " (" + sqlite3_errmsg(db.get()) +
                  "); changes are kept in memory for this run");
        writeErrorReported = true;
    }
    sqlite3_reset(statement);
    return done;
}

} // namespace Platform

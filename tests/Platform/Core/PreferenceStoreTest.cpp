#include "Platform/Core/Log.h"
#include "Platform/Core/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::Log;
using Platform::PreferenceStore;
using Platform::PreferenceValue;

using TestSupport::TempFolder;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

/// First column of the first row, read with a connection of its own (not through the store).
std::string QueryOne(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string result = "(query failed)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Floats compare by bits, so -0.0, NaN and the smallest denormal must come back exactly.
void ExpectSameValue(const PreferenceValue& expected, const std::optional<PreferenceValue>& actual) {
    ASSERT_TRUE(actual.has_value());
    ASSERT_EQ(expected.index(), actual->index());
    if (auto number = std::get_if<float>(&expected))
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*number), std::bit_cast<std::uint32_t>(std::get<float>(*actual)));
    else
        EXPECT_EQ(expected, *actual);
}

class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.root.empty());
        Log::Clear();
    }
    // In a folder that does not exist yet: Open must make it.
    fs::path StorePath() const { return folder.root / "saves" / "prefs.sqlite"; }

    TempFolder folder;
};

// ---- values, types, defaults ----

TEST_F(PreferenceStoreTest, EveryKindOfValueRoundTripsThroughCloseAndReopen) {
    const std::vector<std::pair<std::string, PreferenceValue>> values = {
        {"coins", 1234},
        {"debt", INT_MIN},
        {"best_score", INT_MAX},
        {"sensitivity", 0.35f},
        {"negative_zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"unset_zoom", std::numeric_limits<float>::quiet_NaN()},
        {"range", std::numeric_limits<float>::infinity()},
        {"player_name", std::string("Jäger 猎人")},
        {"empty_text", std::string()},
        {"with_nul", std::string("a\0b", 3)},
        {"", 7}, // an empty key is still a key
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        for (const auto& [key, value] : values)
            std::visit([&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
                else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
                else store.SetString(key, v);
            }, value);
        // No EndFrame: Close must commit what the last frame wrote.
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(StorePath()));
    for (const auto& [key, value] : values) {
        SCOPED_TRACE("key '" + key + "'");
        ExpectSameValue(value, reopened.Get(key));
    }
    EXPECT_EQ(0u, Log::Lines().size()) << Log::Last();
}

TEST_F(PreferenceStoreTest, TypeMismatchAndMissingKeysReadTheDefault) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        store.SetInt("level", 3);
        store.SetFloat("volume", 0.5f);
        store.SetString("name", "hunter");
        store.SetInt("retyped", 1);
        store.SetString("retyped", "now text"); // a later write of another type replaces the value and its type
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(3, store.GetInt("level", -1));
    EXPECT_EQ(9.5f, store.GetFloat("level", 9.5f));
    EXPECT_EQ("fallback", store.GetString("level", "fallback"));
    EXPECT_EQ(-1, store.GetInt("volume", -1));
    EXPECT_EQ(0.5f, store.GetFloat("volume", 9.5f));
    EXPECT_EQ(-1, store.GetInt("name", -1));
    EXPECT_EQ(9.5f, store.GetFloat("name", 9.5f));
    EXPECT_EQ(-1, store.GetInt("retyped", -1));
    EXPECT_EQ("now text", store.GetString("retyped"));
    EXPECT_EQ(42, store.GetInt("missing", 42));
    EXPECT_EQ("", store.GetString("missing"));
    EXPECT_FALSE(store.Get("missing").has_value());
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(store.HasKey("volume")); // HasKey ignores the type
}

TEST_F(PreferenceStoreTest, DeletesLastAcrossReopen) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "three");
        store.EndFrame();
        store.DeleteKey("b");
        store.DeleteKey("never_set");
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ("three", store.GetString("c"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        store.EndFrame();
        store.SetInt("after_reset", 5); // the store still takes writes after DeleteAll
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(5, store.GetInt("after_reset"));
}

// Save promises the values are on disk, so the main file alone (without its log) must hold them.
TEST_F(PreferenceStoreTest, SavePutsEveryCommittedValueInTheMainFile) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    for (int i = 0; i < 50; ++i) {
        store.SetInt("k" + std::to_string(i), i);
        store.EndFrame();
    }
    store.SetString("unsaved_frame", "pending"); // Save commits a frame that has not ended yet
    store.Save();
    fs::path copy = folder.root / "copy.sqlite";
    fs::copy_file(StorePath(), copy);
    EXPECT_EQ("51", QueryOne(copy, "SELECT count(*) FROM preferences"));
    EXPECT_EQ("pending", QueryOne(copy, "SELECT value FROM preferences WHERE key = 'unsaved_frame'"));
}

// ---- a killed process ----

constexpr int keysPerFrame = 4;

/// The child: writes key_i = i in frames of several keys and reports the last index of each frame once
/// EndFrame has returned. It never closes the store; it only stops when killed.
[[noreturn]] void WriteUntilKilled(const std::string& path, int start, int reportPipe) {
    PreferenceStore store;
    if (!store.Open(path)) _exit(3);
    for (int next = start;;) {
        for (int k = 0; k < keysPerFrame; ++k, ++next) store.SetInt("key_" + std::to_string(next), next);
        store.EndFrame();
        int committed = next - 1;
        if (write(reportPipe, &committed, sizeof committed) != sizeof committed) _exit(4);
    }
}

/// Runs a child writer from key `start`, kills it with SIGKILL after `runFor` of reported commits and
/// returns the last index it reported (start - 1 if none).
int RunAndKillWriter(const fs::path& path, int start, std::chrono::milliseconds runFor) {
    int fds[2];
    if (pipe(fds) != 0) return start - 1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(path, start, fds[1]);
    }
    close(fds[1]);
    int last = start - 1;
    int reported = 0;
    auto deadline = std::chrono::steady_clock::time_point::max();
    while (std::chrono::steady_clock::now() < deadline && read(fds[0], &reported, sizeof reported) == sizeof reported) {
        if (last < start) deadline = std::chrono::steady_clock::now() + runFor; // count from the first commit
        last = reported;
    }
    kill(child, SIGKILL);
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) last = reported; // reports already sent
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself, status " << status;
    return last;
}

TEST_F(PreferenceStoreTest, CommittedWritesSurviveKillDashNineMidWrites) {
    int start = 0;
    for (int runMs : {30, 80, 150}) {
        SCOPED_TRACE("writer killed after " + std::to_string(runMs) + " ms");
        int reported = RunAndKillWriter(StorePath(), start, std::chrono::milliseconds(runMs));
        ASSERT_GE(reported, start) << "the writer committed nothing before it was killed";

        EXPECT_EQ("ok", QueryOne(StorePath(), "PRAGMA integrity_check"));
        int rows = std::stoi(QueryOne(StorePath(), "SELECT count(*) FROM preferences"));
        EXPECT_EQ(0, rows % keysPerFrame) << "a frame was kept in part";
        EXPECT_GE(rows, reported + 1) << "a reported commit was lost";
        EXPECT_LE(rows, reported + 1 + keysPerFrame) << "more than the one frame in flight was kept";

        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        int wrong = 0;
        for (int i = 0; i < rows; ++i)
            if (store.GetInt("key_" + std::to_string(i), -1) != i && ++wrong <= 3) ADD_FAILURE() << "key_" << i << " is wrong";
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(0u, Log::CountContaining("corrupt"));
        start = rows;
    }
}

// ---- damaged stores ----

struct Damage {
    const char* name;
    void (*apply)(const fs::path& store);
    const char* reason; // what the line must say about it, if anything in particular
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void OverwriteWithRandomBytes(const fs::path& store) {
    WriteBytes(store, RandomBytes(16384, 1));
    WriteBytes(store.string() + "-wal", RandomBytes(4096, 2)); // a companion log goes with it
}

void ScrambleEverythingButTheFirstPage(const fs::path& store) {
    {
        PreferenceStore full;
        full.Open(store);
        for (int i = 0; i < 300; ++i) full.SetString("note_" + std::to_string(i), std::string(100, 'x'));
        full.Save();
    }
    std::string bytes = ReadBytes(store);
    std::string noise = RandomBytes(bytes.size() - 4096, 3);
    WriteBytes(store, bytes.substr(0, 4096) + noise);
}

void ReplaceWithAnotherTable(const fs::path& store) {
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences(name TEXT, data BLOB); INSERT INTO preferences VALUES('x', 'y')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class DamagedStoreTest : public PreferenceStoreTest, public testing::WithParamInterface<Damage> {
protected:
    void Damage() {
        fs::create_directories(StorePath().parent_path());
        GetParam().apply(StorePath());
        Log::Clear();
    }
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(StorePath().parent_path()))
            if (std::regex_match(entry.path().filename().string(), std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)")))
                kept.push_back(entry.path());
        return kept;
    }
};

TEST_P(DamagedStoreTest, IsKeptAsideWithOneLineAndAFreshStoreStarts) {
    Damage();
    std::string damaged = ReadBytes(StorePath());
    std::string damagedLog = fs::exists(StorePath().string() + "-wal") ? ReadBytes(StorePath().string() + "-wal") : "";

    testing::internal::CaptureStderr();
    PreferenceStore store;
    EXPECT_TRUE(store.Open(StorePath()));
    std::vector<std::string> stderrLines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(store.IsOpen());

    auto kept = KeptFiles();
    ASSERT_EQ(1u, kept.size());
    EXPECT_TRUE(damaged == ReadBytes(kept[0])) << "the kept file must be the damaged one, untouched";
    if (!damagedLog.empty()) {
        EXPECT_TRUE(damagedLog == ReadBytes(kept[0].string() + "-wal")) << "its journal must go with it, untouched";
    }

    ASSERT_EQ(1u, stderrLines.size());
    const std::string& line = stderrLines[0];
    EXPECT_NE(std::string::npos, line.find(StorePath().string() + " is corrupt")) << line;
    EXPECT_NE(std::string::npos, line.find(kept[0].string())) << line;
    if (GetParam().reason) {
        EXPECT_NE(std::string::npos, line.find(GetParam().reason)) << line;
    }
    EXPECT_EQ(1u, Log::CountContaining(StorePath().string()));
    EXPECT_EQ(line, Log::Last());

    EXPECT_FALSE(store.HasKey("note_0"));
    store.SetInt("coins", 7);
    store.Close();
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(7, store.GetInt("coins"));
    EXPECT_EQ(1u, KeptFiles().size());
}

// Two damaged stores found within the same second must not share a name: the second would replace the first.
TEST_P(DamagedStoreTest, ASecondDamagedStoreDoesNotReplaceTheFirstKeptOne) {
    Damage();
    std::string first = ReadBytes(StorePath());
    PreferenceStore store;
    store.Open(StorePath());
    store.Close();
    WriteBytes(StorePath(), RandomBytes(8192, 9));
    fs::remove(StorePath().string() + "-wal");
    store.Open(StorePath());

    auto kept = KeptFiles();
    ASSERT_EQ(2u, kept.size());
    std::vector<std::string> contents = {ReadBytes(kept[0]), ReadBytes(kept[1])};
    EXPECT_NE(contents.end(), std::find(contents.begin(), contents.end(), first));
    EXPECT_NE(contents.end(), std::find(contents.begin(), contents.end(), RandomBytes(8192, 9)));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest,
                         testing::Values(Damage{"RandomBytes", OverwriteWithRandomBytes, "file is not a database"},
                                         Damage{"ScrambledPages", ScrambleEverythingButTheFirstPage, nullptr},
                                         Damage{"ForeignTable", ReplaceWithAnotherTable, "unexpected columns"}),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

// ---- nowhere to write ----

TEST_F(PreferenceStoreTest, AnUnusableLocationKeepsPreferencesInMemory) {
    fs::path blocker = folder.root / "blocker";
    WriteBytes(blocker, "a file where the store's folder should be");
    fs::path path = blocker / "prefs.sqlite";

    testing::internal::CaptureStderr();
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path));
    std::vector<std::string> stderrLines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(1u, stderrLines.size());
    EXPECT_NE(std::string::npos, stderrLines[0].find(path.string())) << stderrLines[0];
    EXPECT_NE(std::string::npos, stderrLines[0].find("in memory")) << stderrLines[0];

    store.SetInt("coins", 3);
    store.SetString("name", "hunter");
    store.EndFrame();
    store.Save();
    EXPECT_EQ(3, store.GetInt("coins"));
    EXPECT_EQ("hunter", store.GetString("name"));
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ("a file where the store's folder should be", ReadBytes(blocker)) << "the blocking file is not the store";
    EXPECT_EQ(1u, Log::Lines().size());
}

// ---- a store that cannot be written just now ----

// A fault the player's machine can have at start: the store stays readable, and must be neither set aside
// nor ignored. Each case runs in a child process, as an ordinary user when the tests run as root (root
// writes through any permission), so the fault and its end are real.
struct StorageFault {
    const char* name;
    void (*apply)(const fs::path& store);
    void (*mend)(const fs::path& store);
};

void NoDiskSpace(const fs::path&) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none); // every write that grows a file fails, as on a full disk
}
void DiskSpaceFreed(const fs::path&) {
    rlimit any{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &any);
}
void ReadOnlyFile(const fs::path& store) { fs::permissions(store, fs::perms::owner_read); }
void WritableFile(const fs::path& store) { fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write); }
void ReadOnlyFolder(const fs::path& store) {
    fs::permissions(store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
}
void WritableFolder(const fs::path& store) { fs::permissions(store.parent_path(), fs::perms::owner_all); }

class StorageFaultTest : public PreferenceStoreTest, public testing::WithParamInterface<StorageFault> {
protected:
    // Runs check in a child process and returns what it reported (empty when every check held).
    std::string InChild(const std::function<void(std::vector<std::string>&)>& check) {
        fs::path report = folder.root / "report.txt";
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(folder.root))
                EXPECT_EQ(0, chown(entry.path().c_str(), 65534, 65534));
            EXPECT_EQ(0, chown(folder.root.c_str(), 65534, 65534));
        }
        pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            std::vector<std::string> failures;
            check(failures);
            std::ofstream out(report);
            for (const auto& failure : failures) out << failure << "\n";
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not finish";
        return ReadBytes(report);
    }
};

TEST_P(StorageFaultTest, TheStoreIsReadKeptAndWrittenWhenItCanBeAgain) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        store.SetInt("coins", 1234);
        store.SetString("name", "hunter");
        store.SetInt("stale", 1);
    }
    std::string before = ReadBytes(StorePath());
    const StorageFault fault = GetParam();
    fs::path path = StorePath();
    std::string failures = InChild([&](std::vector<std::string>& fail) {
        auto require = [&](bool holds, const std::string& what) { if (!holds) fail.push_back(what); };
        fault.apply(path);
        testing::internal::CaptureStderr();
        PreferenceStore store;
        store.Open(path);
        std::vector<std::string> warnings = Lines(testing::internal::GetCapturedStderr());
        require(store.GetInt("coins") == 1234 && store.GetString("name") == "hunter", "the stored progress was not read");
        require(warnings.size() == 1, "expected one warning at open, got " + std::to_string(warnings.size()));
        if (!warnings.empty()) require(warnings[0].find(path.string()) != std::string::npos, "the warning names no file: " + warnings[0]);
        store.SetInt("coins", 1300);
        store.DeleteKey("stale");
        store.EndFrame();
        store.Save(); // still cannot be written: tried again quietly
        require(store.GetInt("coins") == 1300 && !store.HasKey("stale"), "changes were not kept in memory");
        require(Log::Lines().size() == 1, "a failed retry logged again: " + Log::Last());
        fault.mend(path);
        store.Save();
        require(store.IsOpen(), "the store was not reopened for writing once it could be");
        store.SetInt("level", 4);
        store.Close();
        require(Log::CountContaining("could not write") == 0, "a write failed after the fault ended: " + Log::Last());
    });
    EXPECT_EQ("", failures);
    WritableFolder(StorePath());
    WritableFile(StorePath());
    for (const auto& entry : fs::directory_iterator(StorePath().parent_path()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("corrupt")) << entry.path();

    PreferenceStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(1300, store.GetInt("coins"));
    EXPECT_EQ("hunter", store.GetString("name"));
    EXPECT_FALSE(store.HasKey("stale"));
    EXPECT_EQ(4, store.GetInt("level"));
    EXPECT_FALSE(before.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultTest,
                         testing::Values(StorageFault{"FullDisk", NoDiskSpace, DiskSpaceFreed},
                                         StorageFault{"ReadOnlyFile", ReadOnlyFile, WritableFile},
                                         StorageFault{"ReadOnlyFolder", ReadOnlyFolder, WritableFolder}),
                         [](const testing::TestParamInfo<StorageFault>& info) { return info.param.name; });

} // namespace

// A stored-preference write with its frame commit, against rewriting the whole progress as one JSON file
// the safe way (temp file, fsync, rename, fsync the folder). Both run in a temporary folder: set TMPDIR
// to measure another disk. Wall-clock time, since most of the cost is waiting for the disk.
#include "Platform/Core/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using BenchFolder = TestSupport::TempFolder;

// About thirty keys, like a player's progress: stars per level, money, settings, the chosen gear.
nlohmann::json Progress() {
    nlohmann::json progress;
    for (int level = 1; level <= 20; ++level) progress["level_" + std::to_string(level) + "_stars"] = level % 4;
    progress["coins"] = 0;
    progress["experience"] = 12500;
    progress["last_level"] = 14;
    progress["sensitivity"] = 0.35f;
    progress["music_volume"] = 0.6f;
    progress["effects_volume"] = 0.8f;
    progress["field_of_view"] = 70.0f;
    progress["player_name"] = "Hunter";
    progress["rifle"] = "bolt_action_308";
    progress["scope"] = "variable_4_12";
    return progress;
}

void FillStore(Platform::PreferenceStore& store, const nlohmann::json& progress) {
    for (const auto& [key, value] : progress.items()) {
        if (value.is_number_integer()) store.SetInt(key, value.get<int>());
        else if (value.is_number_float()) store.SetFloat(key, value.get<float>());
        else store.SetString(key, value.get<std::string>());
    }
    store.Save();
}

void BM_PreferenceWriteAndCommit(benchmark::State& state) {
    BenchFolder folder;
    Platform::PreferenceStore store;
    if (folder.root.empty() || !store.Open(folder.root / "prefs.sqlite")) {
        state.SkipWithError("cannot open a store in the temporary folder");
        return;
    }
    FillStore(store, Progress());
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("coins", ++coins); // a new value each time, or the store skips the write
        store.EndFrame();
    }
}
BENCHMARK(BM_PreferenceWriteAndCommit)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The whole file replaced so that a crash leaves either the old or the new one, never half of each.
bool ReplaceFileDurably(const fs::path& folder, const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) return false;
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = fsync(dir) == 0;
    return close(dir) == 0 && ok;
}

void BM_JsonRewriteFsyncRename(benchmark::State& state) {
    BenchFolder folder;
    if (folder.root.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    nlohmann::json progress = Progress();
    fs::path file = folder.root / "prefs.json";
    int coins = 0;
    for (auto _ : state) {
        progress["coins"] = ++coins;
        if (!ReplaceFileDurably(folder.root, file, progress.dump())) {
            state.SkipWithError("writing the JSON file failed");
            break;
        }
    }
}
BENCHMARK(BM_JsonRewriteFsyncRename)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

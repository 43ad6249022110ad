// The stored-preference import: any bytes as the store file on disk. The store must open it (or keep
// it aside and start afresh), read what it can, take new values and close, without crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzEngine.h"
#include "Platform/Core/PreferenceStore.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("sniper-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::SharedEngine();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::create_directories(Folder(), ignored);
    const std::string file = (Folder() / "prefs.sqlite").string();
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    Platform::PreferenceStore store;
    store.Open(file);
    store.GetInt("LevelsUnlocked0");
    store.GetString("name");
    store.SetInt("coins", 7);
    store.SetString("name", "hunter");
    store.DeleteKey("LevelsUnlocked0");
    store.EndFrame();
    store.Close();
    Fuzzing::ForgetLog();
    return 0;
}

#pragma once
#include <string_view>

namespace Platform {

/// The game's own files in the player's data folder, by name, so that nothing configurable (the
/// analytics log's file name) can be pointed at them.
class DataFolder {
public:
    /// The stored preferences; SQLite keeps "-wal" and "-shm" companions beside it, and a damaged
    /// store is kept as ".corrupt-..." beside it.
    static constexpr std::string_view preferencesFile = "prefs.sqlite";
    /// Kept synthesised sounds.
    static constexpr std::string_view generatedFolder = "generated";

    /// True when a file of that name in the data folder would be, or sit among, the game's own files.
    static bool IsGameFile(std::string_view name);
};

} // namespace Platform

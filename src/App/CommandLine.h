#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

/// The program's options:
///   sniperhunt [--headless] [--script FILE|-] [--data-dir DIR] [--assets DIR]... [--assets-root DIR]
///              [--seed N] [--verbose] [--step SECONDS] [--scene NAME]
///              [--screenshot FILE.png] [--bench-frames N] [--stats] [--no-analytics]
///              [--export-save FILE] [--import-save FILE] [--record FILE]
/// Each option with a value also takes the form --option=VALUE.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::string> script;  // "-" for standard input
    std::optional<std::string> dataDir;
    std::vector<std::string> assetOverlays;
    std::optional<std::string> assetRoot;
    std::uint64_t seed = 1;
    bool verbose = false;
    double step = 1.0 / 60.0;
    std::optional<std::string> scene;
    /// Windowed: write the frame shown after the script (or after the first frames) to this PNG file.
    std::optional<std::string> screenshot;
    /// Windowed: draw this many frames as fast as possible and print what a frame costs.
    long benchFrames = 0;
    /// Windowed: a line of frame figures on standard error each second.
    bool stats = false;
    /// Analytics lines carry the event name only (no time, no run id).
    bool noAnalytics = false;
    /// Write every stored preference to this JSON file, then end.
    std::optional<std::string> exportSave;
    /// Check this JSON file and, when it is good, make it the stored preferences, then end.
    std::optional<std::string> importSave;
    /// Windowed: write the session to this file as a headless script that plays it again.
    std::optional<std::string> record;

    /// Reads the arguments (without the program name). Nothing, with error set, when they are wrong.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace App

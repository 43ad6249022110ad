#pragma once
#include <string>

#include "Platform/Core/Engine.h"

namespace App {

struct CommandLine;

/// The game program: reads the options, makes the engine and runs it (headless: the script
/// driver; otherwise the game window, see WindowedRun).
class Program {
public:
    /// Returns the process exit code: 0 done, 1 a failed expectation (or no window), 2 bad options,
    /// a bad script line or a scene that cannot be loaded.
    static int Main(int argc, char** argv);

    /// $XDG_DATA_HOME/sniper-hunt, else ~/.local/share/sniper-hunt; empty when neither is known.
    static std::string DefaultDataDir();

private:
    static int RunHeadless(const CommandLine& options);
    /// --export-save / --import-save: the save to or from a JSON file, without a window or a script.
    static int TransferSave(const CommandLine& options);
    static std::string AssetRoot(const CommandLine& options);
    /// The window needs a display: without one it says so and how to run headless.
    static int RunWindowed(const CommandLine& options);
    static Platform::Engine::Options EngineOptions(const CommandLine& options);
};

} // namespace App

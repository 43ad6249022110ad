#include "App/Program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "App/CommandLine.h"
#include "App/ScriptDriver.h"
#include "App/WindowedRun.h"
#include "Menus/SaveFile.h"
#include "Platform/Core/DataFolder.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Services/AnalyticsService.h"

namespace App {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one both come back as an empty string, so callers need only one
// test; a std::string must not be built from the null that getenv returns.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int Program::Main(int argc, char** argv) {
    std::string error;
    const auto options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "sniperhunt: " << error << " (sniperhunt --help lists the options)" << std::endl;
        return ScriptDriver::lineBroken;
    }
    if (options->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (options->exportSave || options->importSave) return TransferSave(*options);
    if (options->record && (options->headless || options->script || options->benchFrames > 0)) {
        std::cerr << "sniperhunt: --record writes the player's session in the window: leave out --headless, --script "
                     "and --bench-frames"
                  << std::endl;
        return ScriptDriver::lineBroken;
    }
    if (!options->headless) return RunWindowed(*options);
    if (options->screenshot || options->benchFrames > 0) {
        std::cerr << "sniperhunt: --screenshot and --bench-frames draw in the window: leave out --headless" << std::endl;
        return ScriptDriver::lineBroken;
    }
    if (!options->script) {
        std::cerr << "sniperhunt: --headless needs --script FILE (or --script - for standard input)" << std::endl;
        return ScriptDriver::lineBroken;
    }
    return RunHeadless(*options);
}

int Program::RunWindowed(const CommandLine& options) {
    if (Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty()) {
        std::cerr << "sniperhunt: there is no display ($DISPLAY and $WAYLAND_DISPLAY are unset) for the game window; "
                     "run a script without a window: ./play --headless --script FILE (or --script - for standard input)"
                  << std::endl;
        return 1;
    }
    Platform::Log::SetVerbose(options.verbose);
    return WindowedRun::Run(options, EngineOptions(options));
}

// Besides filling the options it sets the process-wide analytics switch, so it has to run before
// the engine starts.
Platform::Engine::Options Program::EngineOptions(const CommandLine& options) {
    Platform::Engine::Options engineOptions;
    engineOptions.assetRoot = AssetRoot(options);
    engineOptions.assetOverlays = options.assetOverlays;
    engineOptions.dataDir = options.dataDir ? *options.dataDir : DefaultDataDir();
    engineOptions.seed = options.seed;
    Platform::AnalyticsService::ForbidPersonalData(options.noAnalytics);
    if (engineOptions.dataDir.empty())
        Platform::Log::Warn("No data folder ($XDG_DATA_HOME and $HOME are unset): saves last for this run only");
    return engineOptions;
}

std::string Program::DefaultDataDir() {
    if (const std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) return (fs::path(xdg) / "sniper-hunt").string();
    if (const std::string home = Environment("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / "sniper-hunt").string();
    return {};
}

std::string Program::AssetRoot(const CommandLine& options) {
    if (options.assetRoot) return *options.assetRoot;
    // Run from the project's root, or from its build folder.
    std::error_code ignored;
    // The error_code overload makes a missing or unreadable folder a plain false instead of an
    // exception.
    if (fs::is_directory("assets", ignored)) return "assets";
    // Two steps up from the program file: /proj/build/game gives /proj/assets, whatever the
    // working folder is.
    const fs::path beside = fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "assets";
    if (fs::is_directory(beside, ignored)) return beside.string();
    return "assets";
}

int Program::TransferSave(const CommandLine& options) {
    if (options.exportSave && options.importSave) {
        std::cerr << "sniperhunt: --export-save and --import-save go one at a time" << std::endl;
        return ScriptDriver::lineBroken;
    }
    Platform::Log::SetVerbose(options.verbose);
    const Platform::Engine::Options engineOptions = EngineOptions(options);
    if (engineOptions.dataDir.empty()) {
        std::cerr << "sniperhunt: there is no data folder to take the save from or put it in (give --data-dir DIR)"
                  << std::endl;
        return 1;
    }
    Platform::Engine engine(engineOptions);
    const std::string store = (fs::path(engineOptions.dataDir) / Platform::DataFolder::preferencesFile).string();
    if (options.exportSave) {
        if (auto error = SaveFile::Export(engine.preferences, *options.exportSave)) {
            std::cerr << "sniperhunt: " << *error << std::endl;
            return 1;
        }
        std::cout << "sniperhunt: the save (" << engine.preferences.Entries().size() << " values) of " << store
                  << " is in " << *options.exportSave << std::endl;
        return 0;
    }
    if (!engine.preferences.IsOpen()) {
        std::cerr << "sniperhunt: " << store << " cannot be written now; nothing was imported" << std::endl;
        return 1;
    }
    if (auto error = SaveFile::Import(engine.preferences, *options.importSave)) {
        std::cerr << "sniperhunt: " << *error << std::endl;
        return 1;
    }
    std::cout << "sniperhunt: " << *options.importSave << " (" << engine.preferences.Entries().size()
              << " values) is the save of " << store << " now" << std::endl;
    return 0;
}

// Needs options.script to be set, which Main has checked.
int Program::RunHeadless(const CommandLine& options) {
    std::ifstream file;
    const bool fromInput = *options.script == "-";
    if (!fromInput) {
        file.open(*options.script);
        if (!file) {
            std::cerr << "sniperhunt: can't read the script " << *options.script << std::endl;
            return ScriptDriver::lineBroken;
        }
    }
    Platform::Log::SetVerbose(options.verbose);
    Platform::Engine engine(EngineOptions(options));
    Platform::GeneratedContent::RegisterAll();  // the generated meshes, pictures and sounds, by name
    Platform::Screen::SetSize(Platform::Screen::headlessWidth, Platform::Screen::headlessHeight);
    // The code doubles as a flag: a scene that fails to load changes it, which skips the script
    // but still reaches the save below.
    int code = ScriptDriver::scriptEnded;
    if (options.scene) {
        if (const std::string loadError = engine.scenes.LoadNow(*options.scene); !loadError.empty()) {
            std::cerr << "sniperhunt: --scene " << *options.scene << ": " << loadError << std::endl;
            code = ScriptDriver::lineBroken;
        }
    }
    if (code == ScriptDriver::scriptEnded) {
        ScriptDriver driver(engine, options.step, std::cout);
        code = driver.Run(fromInput ? std::cin : file, fromInput ? "stdin" : *options.script, std::cerr);
    }
    engine.preferences.Save();  // a clean shutdown keeps every write, even one made after the last frame
    return code;
}

} // namespace App

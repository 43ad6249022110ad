#include "App/CommandLine.h"

#include <charconv>
#include <cmath>

#include "Platform/Core/FieldPath.h"

namespace App {
namespace {

bool TakesValue(const std::string& option) {
    return option == "--script" || option == "--data-dir" || option == "--assets" || option == "--assets-root" ||
           option == "--seed" || option == "--step" || option == "--scene" || option == "--screenshot" ||
           option == "--bench-frames" || option == "--export-save" || option == "--import-save" ||
           option == "--record";
}

std::optional<std::string> Apply(CommandLine& options, const std::string& option, const std::string& value) {
    if (value.empty()) return option + " needs a value";
    if (option == "--script") options.script = value;
    else if (option == "--data-dir") options.dataDir = value;
    else if (option == "--assets") options.assetOverlays.push_back(value);
    else if (option == "--assets-root") options.assetRoot = value;
    else if (option == "--scene") options.scene = value;
    else if (option == "--screenshot") options.screenshot = value;
    else if (option == "--export-save") options.exportSave = value;
    else if (option == "--import-save") options.importSave = value;
    else if (option == "--record") options.record = value;
    else if (option == "--bench-frames") {
        long frames = 0;
        const auto result = std::from_chars(value.data(), value.data() + value.size(), frames);
        if (result.ec != std::errc() || result.ptr != value.data() + value.size() || frames < 1)
            return "--bench-frames takes a whole number from 1, not " + value;
        options.benchFrames = frames;
    }
    else if (option == "--seed") {
        std::uint64_t seed = 0;
        const auto result = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (result.ec != std::errc() || result.ptr != value.data() + value.size())
            return "--seed takes a whole number from 0, not " + value;
        options.seed = seed;
    } else if (option == "--step") {
        const auto step = Platform::FieldPath::ParseNumber(value);
        if (!step || *step <= 0 || *step > 10) return "--step takes seconds above 0 (at most 10), not " + value;
        options.step = *step;
    }
    return std::nullopt;
}

} // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        // Splits at the first "=" only, so "--script=a=b" gives the value "a=b". The short form is
        // not split, which makes "-h=1" an unknown option.
        if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (option == "--headless" || option == "--verbose" || option == "--stats" || option == "--help" ||
            option == "-h" || option == "--no-analytics") {
            // Switches refuse an attached value, so "--headless=false" is an error and does not
            // turn the switch on.
            if (value) {
                error = option + " takes no value";
                return std::nullopt;
            }
            if (option == "--headless") options.headless = true;
            else if (option == "--verbose") options.verbose = true;
            else if (option == "--stats") options.stats = true;
            else if (option == "--no-analytics") options.noAnalytics = true;
            else options.help = true;
            continue;
        }
        if (!TakesValue(option)) {
            // Quotes the argument as typed, including an attached "=value", since option has been
            // cut by now.
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like, which is what lets "--script -"
            // work. It also means that "--seed --verbose" tries to read "--verbose" as the seed
            // and fails. Advancing i keeps the value from being read as an option in the next
            // round.
            value = args[++i];
        }
        if (auto problem = Apply(options, option, *value)) {
            error = *problem;
            return std::nullopt;
        }
    }
    return options;
}

const char* CommandLine::Usage() {
    return "usage: sniperhunt [--headless] [--script FILE|-] [--data-dir DIR] [--assets DIR]... [--assets-root DIR]\n"
           "                  [--seed N] [--verbose] [--step SECONDS] [--scene NAME]\n"
           "                  [--screenshot FILE.png] [--bench-frames N] [--stats]\n"
           "                  [--no-analytics] [--export-save FILE] [--import-save FILE]\n"
           "                  [--record FILE]\n"
           "  --headless          run without a window (needs --script)\n"
           "  --script FILE|-     run the commands of FILE, or of standard input (docs/script-language.md)\n"
           "  --data-dir DIR      where saves live (default $XDG_DATA_HOME/sniper-hunt, else ~/.local/share/sniper-hunt)\n"
           "  --assets DIR        a folder whose files take the place of shipped ones with the same name (repeatable)\n"
           "  --assets-root DIR   the shipped assets folder\n"
           "  --seed N            seed of the random numbers: same seed, same run (default 1)\n"
           "  --verbose           echo the debug log on standard error\n"
           "  --step SECONDS      real time of one headless frame (default 1/60)\n"
           "  --scene NAME        load that scene at start (headless default: an empty scene; in the window:\n"
           "                      LoadingScene when the assets have it, else Demo)\n"
           "  --screenshot FILE   in the window: write the frame shown after the script (or after the first\n"
           "                      30 frames) to FILE as PNG, then end\n"
           "  --bench-frames N    in the window: draw N frames as fast as it can and print the average frame\n"
           "                      time (simulation and drawing), draw calls and triangles, then end\n"
           "  --stats             in the window: a line of frame figures on standard error each second\n"
           "                      (with --verbose it goes to the debug log)\n"
           "  --no-analytics      analytics events keep the event name only: no time, no run id\n"
           "  --export-save FILE  write every stored preference (the save) to FILE as JSON, then end\n"
           "  --import-save FILE  check FILE (a save written by --export-save) and make it the save, then end;\n"
           "                      a file with an unknown key, a wrong type or a value out of range changes nothing\n"
           "  --record FILE       in the window: write the session to FILE as a headless script that plays it\n"
           "                      again (./play --headless --script FILE); the game runs fixed frame steps\n";
}

} // namespace App

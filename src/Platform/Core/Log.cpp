#include "Platform/Core/Log.h"

#include <cstdio>

namespace Platform {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool verbose = false;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

void Log::Write(std::string_view line) {
    auto& state = State();
    if (state.lines.size() >= maxLines) state.lines.erase(state.lines.begin(), state.lines.begin() + maxLines / 10);
    state.lines.emplace_back(line);
    if (state.verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Warn(std::string_view line) {
    Write(line);
    if (!State().verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }
const std::vector<std::string>& Log::Lines() { return State().lines; }

std::size_t Log::CountContaining(std::string_view pattern) {
    std::size_t count = 0;
    for (const auto& line : State().lines)
        if (line.find(pattern) != std::string::npos) ++count;
    return count;
}

std::string Log::Last() { return State().lines.empty() ? std::string() : State().lines.back(); }
void Log::Clear() { State().lines.clear(); }

} // namespace Platform

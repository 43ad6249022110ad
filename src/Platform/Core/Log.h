#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// The debug log: plain lines, kept in memory for the driver and tests, echoed on stderr when verbose.
class Log {
public:
    static void Write(std::string_view line);
    /// Writes the line to standard error as well, whatever the verbosity (for problems a player must see).
    static void Warn(std::string_view line);

    static void SetVerbose(bool verbose);
    static const std::vector<std::string>& Lines();
    static std::size_t CountContaining(std::string_view pattern);
    static std::string Last();
    static void Clear();
    /// Lines beyond this many drop the oldest, so a long session cannot grow without bound.
    static constexpr std::size_t maxLines = 100000;
};

} // namespace Platform

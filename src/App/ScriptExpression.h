#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/ScriptLine.h"

namespace App {

/// The value side of `print`, `expect` and `until`: text SEL, active SEL, exists SEL,
/// field SEL PATH, pref KEY, session FIELD, timescale, physicsstep, scene, time, realtime, frame,
/// clock, log PATTERN, lastlog, analytics NAME, lastanalytics, ads KIND PLACEMENT.
class ScriptExpression {
public:
    /// Reads words [first, last) of the line as one expression; nothing (with error) when it is not one.
    static std::optional<ScriptExpression> Parse(const ScriptLine& line, std::size_t first, std::size_t last,
                                                 std::string& error);

    struct Result {
        bool ok = false;
        std::string value;  // as the driver prints it
        std::string error;  // why it has no value (an unknown selector or field)
    };
    Result Evaluate() const;

    /// The expression as written in the script.
    const std::string& written() const { return written_; }

    /// The group of static fields that `session` reads and writes (TypeRegistry::FindStatic).
    static constexpr std::string_view sessionGroup = "SessionManager";

private:
    std::string kind_;
    std::vector<std::string> args_;
    std::string written_;
};

} // namespace App

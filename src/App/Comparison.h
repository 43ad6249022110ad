#pragma once
#include <optional>
#include <string_view>

namespace App {

/// The comparisons of `expect` and `until`: as numbers when both sides read as numbers, else as text.
class Comparison {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

    /// "==", "!=", "<", "<=", ">", ">=" or "contains".
    static std::optional<Op> ParseOp(std::string_view word);
    static bool Holds(std::string_view actual, Op op, std::string_view expected);
};

} // namespace App

#include "App/Comparison.h"

#include "Platform/Core/FieldPath.h"

namespace App {

// Matches the exact spelling; an unknown word such as "=" gives no value, which the caller must
// check.
std::optional<Comparison::Op> Comparison::ParseOp(std::string_view word) {
    if (word == "==") return Op::Equal;
    if (word == "!=") return Op::NotEqual;
    if (word == "<") return Op::Less;
    if (word == "<=") return Op::LessEqual;
    if (word == ">") return Op::Greater;
    if (word == ">=") return Op::GreaterEqual;
    if (word == "contains") return Op::Contains;
    return std::nullopt;
}

namespace {
template <class T>
bool Compare(const T& a, Comparison::Op op, const T& b) {
    switch (op) {
    case Comparison::Op::Equal: return a == b;
    case Comparison::Op::NotEqual: return a != b;
    case Comparison::Op::Less: return a < b;
    case Comparison::Op::LessEqual: return a <= b;
    case Comparison::Op::Greater: return a > b;
    case Comparison::Op::GreaterEqual: return a >= b;
    // Holds answers Contains before it calls Compare; the case is here to complete the switch.
    case Comparison::Op::Contains: break;
    }
    return false;
}
} // namespace

bool Comparison::Holds(std::string_view actual, Op op, std::string_view expected) {
    // Tested before the numeric reading, so digits are searched as text: "10" contains "1".
    if (op == Op::Contains) return actual.find(expected) != std::string_view::npos;
    const auto a = Platform::FieldPath::ParseNumber(actual);
    const auto b = Platform::FieldPath::ParseNumber(expected);
    // Numeric order matters here: 10 > 9 holds, whereas as text "10" sorts before "9". If just one
    // side is a number, both are compared as text.
    if (a && b) return Compare(*a, op, *b);
    return Compare(actual, op, expected);
}

} // namespace App

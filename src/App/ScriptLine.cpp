/*
 * Cuts a line into words stored as offsets into the object's own copy of the text, so they stay
 * right when a ScriptLine is copied. The views handed out do point into that copy and must not
 * outlive it.
 */
#include "App/ScriptLine.h"

#include <algorithm>

namespace App {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

ScriptLine::ScriptLine(std::string_view text) : text_(text) {
    std::size_t at = 0;
    while (at < text_.size()) {
        while (at < text_.size() && IsSpace(text_[at])) ++at;
        // Tested only where a word starts: in `a#b # c` the first '#' belongs to the word a#b.
        if (at == text_.size() || text_[at] == '#') break;
        const std::size_t start = at;
        while (at < text_.size() && !IsSpace(text_[at])) ++at;
        words_.emplace_back(start, at);
    }
}

std::string_view ScriptLine::word(std::size_t index) const {
    if (index >= words_.size()) return {};
    const auto [start, end] = words_[index];
    return std::string_view(text_).substr(start, end - start);
}

std::string_view ScriptLine::Span(std::size_t first, std::size_t last) const {
    // A first past the end gives an empty view, while a last past the end is clamped to the final
    // word.
    if (first >= last || first >= words_.size()) return {};
    const std::size_t start = words_[first].first;
    const std::size_t end = words_[std::min(last, words_.size()) - 1].second;
    return std::string_view(text_).substr(start, end - start);
}

} // namespace App

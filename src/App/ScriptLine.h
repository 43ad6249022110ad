#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace App {

/// One line of a script, split into words at spaces and tabs. A '#' at the start of a word starts
/// a comment that runs to the end of the line.
class ScriptLine {
public:
    explicit ScriptLine(std::string_view text);

    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    std::string_view word(std::size_t index) const;
    /// The text from word first up to (not including) word last, spaces inside kept as written.
    std::string_view Span(std::size_t first, std::size_t last) const;
    /// The text from word first to the end of the line (empty when there is no such word).
    std::string_view RestFrom(std::size_t first) const { return Span(first, words_.size()); }

private:
    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> words_;  // [start, end) in text_
};

} // namespace App

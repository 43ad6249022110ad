#include "Platform/Core/JsonText.h"

#include <algorithm>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace Platform {

namespace {

/// Walks the text once more to find the byte where it stops being JSON.
struct FaultFinder : nlohmann::json_sax<nlohmann::json> {
    std::size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

/// The byte just past the bracket that opens one level more than limit, or 0 when the text nests no
/// deeper (brackets inside strings do not count). Checked before parsing: the readers walk the
/// document recursively, and a file nested a hundred thousand levels deep would overflow the stack.
std::size_t TooDeepAt(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

} // namespace

std::string JsonText::Place(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& problem) {
    if (const std::size_t byte = TooDeepAt(text, maxDepth)) {
        out = nlohmann::json();
        problem = Place(text, byte) + ": nested more than " + std::to_string(maxDepth) + " levels deep";
        return false;
    }
    out = nlohmann::json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    FaultFinder finder;
    nlohmann::json::sax_parse(text, &finder, nlohmann::json::input_format_t::json, false);
    problem = Place(text, finder.byte) + ": not valid JSON";
    return false;
}

std::optional<nlohmann::json> JsonText::SettingsSection(std::string_view file, std::string_view section,
                                                        std::string_view owner, std::string& path) {
    if (!Engine::Exists()) return std::nullopt;
    const auto text = Engine::Current().assets.ReadText(file, &path);
    if (!text) return std::nullopt;
    nlohmann::json json;
    std::string problem;
    if (!Parse(*text, json, problem) || !json.is_object()) {
        if (problem.empty()) problem = "not a JSON object";
        Log::Warn(std::string(owner) + ": [" + path + "] " + problem + "; keeps its defaults");
        return std::nullopt;
    }
    const auto found = json.find(std::string(section));
    if (found == json.end()) return std::nullopt;
    return *found;
}

} // namespace Platform

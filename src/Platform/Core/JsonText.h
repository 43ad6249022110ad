#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

/// Reading the game's JSON data files (economy, configuration, recipes) without exceptions.
class JsonText {
public:
    /// Deepest nesting of lists and objects a data file may have.
    static constexpr std::size_t maxDepth = 64;

    /// Parses text into out. On a fault it returns false and problem says where and what, as
    /// "line L, column C: not valid JSON" (or "...: nested more than 64 levels deep"), for the caller
    /// to put after the file's name.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& problem);

    /// One section of a settings file among the assets ("data/services.json", "ads"): nothing when
    /// the file or the section is missing; a file that is not a JSON object is logged as
    /// "OWNER: [path] line L, column C: not valid JSON; keeps its defaults" and gives nothing.
    /// path receives where the file was found.
    static std::optional<nlohmann::json> SettingsSection(std::string_view file, std::string_view section,
                                                         std::string_view owner, std::string& path);

    /// "line L, column C" of a byte offset into text (both counted from 1).
    static std::string Place(std::string_view text, std::size_t byte);
};

} // namespace Platform

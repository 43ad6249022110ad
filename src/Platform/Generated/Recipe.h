#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

class RecipeNode;

/// A designer-tunable recipe: a JSON file under assets/recipes/, read through AssetPaths (so an
/// overlay folder can retune it), together with the shared palette (recipes/palette.json) whose
/// colour names any recipe may use. The hash covers both texts: generated output is cached by it.
class Recipe {
public:
    /// Reads and parses "recipes/..." ; nullptr with error "RECIPE: [file] ..." when it fails.
    static std::shared_ptr<const Recipe> Load(std::string_view relativePath, std::string& error);
    /// A recipe from text (tests, and recipes made in code); file names it in messages.
    static std::shared_ptr<const Recipe> Parse(std::string_view text, std::string file, std::string& error,
                                               const nlohmann::json* palette = nullptr);

    const std::string& file() const { return file_; }
    std::uint64_t hash() const { return hash_; }
    const nlohmann::json& json() const { return json_; }
    const nlohmann::json& palette() const { return palette_; }

    static std::uint64_t HashText(std::string_view text, std::uint64_t hash = 1469598103934665603ull);

private:
    std::string file_;
    nlohmann::json json_;
    nlohmann::json palette_;
    std::uint64_t hash_ = 0;
};

} // namespace Platform

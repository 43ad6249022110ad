#include "Platform/Generated/Recipe.h"

#include "Platform/AssetPaths.h"

namespace Platform {
namespace {

constexpr std::string_view paletteFile = "recipes/palette.json";

/// Parses JSON without exceptions; the message names the byte where it broke.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& where) {
    out = nlohmann::json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    // Parse again with a callback-free sax pass to find the place of the fault.
    struct Finder : nlohmann::json_sax<nlohmann::json> {
        std::string message;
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
        bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
            message = "byte " + std::to_string(position) + ": " + e.what();
            return false;
        }
    } finder;
    nlohmann::json::sax_parse(text, &finder, nlohmann::json::input_format_t::json, false);
    where = finder.message.empty() ? "not valid JSON" : finder.message;
    return false;
}

} // namespace

std::uint64_t Recipe::HashText(std::string_view text, std::uint64_t hash) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::shared_ptr<const Recipe> Recipe::Load(std::string_view relativePath, std::string& error) {
    const AssetPaths& assets = AssetPaths::Current();
    std::string resolved;
    const auto text = assets.ReadText(relativePath, &resolved);
    if (!text) {
        error = "RECIPE: [" + assets.Root() + "/" + std::string(relativePath) + "] missing or unreadable";
        return nullptr;
    }
    nlohmann::json palette = nlohmann::json::object();
    std::string paletteResolved;
    if (const auto paletteText = assets.ReadText(paletteFile, &paletteResolved)) {
        std::string where;
        if (!ParseJson(*paletteText, palette, where)) {
            error = "RECIPE: [" + paletteResolved + "] " + where;
            return nullptr;
        }
    }
    auto recipe = Parse(*text, resolved, error, &palette);
    if (recipe) {
        auto mutableRecipe = std::const_pointer_cast<Recipe>(recipe);
        mutableRecipe->hash_ = HashText(palette.dump(), recipe->hash_);
    }
    return recipe;
}

std::shared_ptr<const Recipe> Recipe::Parse(std::string_view text, std::string file, std::string& error,
                                            const nlohmann::json* palette) {
    auto recipe = std::make_shared<Recipe>();
    std::string where;
    if (!ParseJson(text, recipe->json_, where)) {
        error = "RECIPE: [" + file + "] " + where;
        return nullptr;
    }
    if (!recipe->json_.is_object()) {
        error = "RECIPE: [" + file + "] the top level must be an object";
        return nullptr;
    }
    recipe->file_ = std::move(file);
    recipe->palette_ = palette && palette->contains("colors") ? (*palette)["colors"] : nlohmann::json::object();
    recipe->hash_ = HashText(text);
    return recipe;
}

} // namespace Platform

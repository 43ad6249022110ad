#include "Platform/Generated/Recipe.h"

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/JsonText.h"

namespace Platform {
namespace {

constexpr std::string_view paletteFile = "recipes/palette.json";

} // namespace

// FNV-1a; passing an earlier result as hash continues it, so two texts can be chained into one
// value.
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
        if (!JsonText::Parse(*paletteText, palette, where)) {
            error = "RECIPE: [" + paletteResolved + "] " + where;
            return nullptr;
        }
    }
    auto recipe = Parse(*text, resolved, error, &palette);
    if (recipe) {
        auto mutableRecipe = std::const_pointer_cast<Recipe>(recipe);
        // dump() writes the parsed palette without its whitespace, so reindenting palette.json
        // keeps the hash, while the recipe is hashed as raw text.
        mutableRecipe->hash_ = HashText(palette.dump(), recipe->hash_);
    }
    return recipe;
}

std::shared_ptr<const Recipe> Recipe::Parse(std::string_view text, std::string file, std::string& error,
                                            const nlohmann::json* palette) {
    auto recipe = std::make_shared<Recipe>();
    std::string where;
    if (!JsonText::Parse(text, recipe->json_, where)) {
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

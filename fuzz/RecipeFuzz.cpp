// The recipe reader and the builders that read recipes: animals, parts (vehicles, rifles) and people.
// Any bytes must build a model or give one message; none may crash, hang or read out of range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "Platform/Generated/FigureBuilder.h"
#include "Platform/Generated/PartsRecipe.h"
#include "Platform/Generated/QuadrupedBuilder.h"
#include "Platform/Generated/Recipe.h"
#include "Platform/Generated/RecipeNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::SharedEngine();
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto recipe = Platform::Recipe::Parse(text, "recipes/Fuzzed.json", error);
    if (!recipe) return 0;
    {
        std::string readError;
        Platform::QuadrupedBuilder::Build(Platform::RecipeNode(*recipe, readError));
    }
    {
        std::string readError;
        Platform::PartsRecipe::Read(Platform::RecipeNode(*recipe, readError));
    }
    {
        std::string readError;
        const Platform::RecipeNode root(*recipe, readError);
        for (const auto& variant : Platform::FigureBuilder::Variants(root)) Platform::FigureBuilder::Build(root, variant);
    }
    Fuzzing::ForgetLog();
    return 0;
}

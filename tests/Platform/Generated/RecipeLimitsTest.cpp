// Broken copies of the shipped recipes: each is refused with one line naming the file and the place,
// and the game goes on with the defaults (no crash, hang or silent infinity).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Generated/PictureGenerator.h"
#include "Platform/Generated/Recipe.h"
#include "Platform/Render/TextureLibrary.h"
#include "Support/TempFolder.h"

namespace {

using namespace Platform;

std::string Shipped(const std::string& relative) {
    std::ifstream in(std::string(SNIPER_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the shipped file no longer has " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// The shipped file with a key nested levels deep put first in its top object.
std::string DeeplyNested(const std::string& relative, std::size_t levels) {
    std::string text = Shipped(relative);
    const auto open = text.find('{');
    text.insert(open + 1, "\"deep\": " + std::string(levels, '[') + std::string(levels, ']') + ",");
    return text;
}

struct BrokenRecipe {
    const char* name;
    const char* file;
    std::string (*text)();
    const char* message;  // after "RECIPE: [.../file] "
};

class RecipeLimitsTest : public testing::TestWithParam<BrokenRecipe> {};

TEST_P(RecipeLimitsTest, IsRefusedWithOneLineNamingTheFileAndThePlace) {
    const BrokenRecipe& c = GetParam();
    TestSupport::TempFolder overlay;
    overlay.Write(c.file, c.text());
    Engine engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                  .assetOverlays = {overlay.root.string()}});
    SceneLoader::ClearTemplates();
    GeneratedContent& content = GeneratedContent::RegisterAll();
    for (const auto& name : PictureGenerator::Names()) TextureLibrary::Current().Find(name);
    ASSERT_FALSE(content.errors().empty());
    const std::string expected = "RECIPE: [" + (overlay.root / c.file).string() + "] " + c.message;
    bool found = false;
    for (const auto& line : content.errors()) found = found || line.starts_with(expected);
    EXPECT_TRUE(found) << "expected a line starting " << expected << "\nfirst line: " << content.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    ShippedFiles, RecipeLimitsTest,
    testing::Values(
        BrokenRecipe{"DeepPalette", "recipes/palette.json", [] { return DeeplyNested("recipes/palette.json", 100000); },
                     "line 1, column"},
        BrokenRecipe{"DeepPeople", "recipes/people.json", [] { return DeeplyNested("recipes/people.json", 100000); },
                     "line 1, column"},
        BrokenRecipe{"NegativeRate", "recipes/sounds.json",
                     [] { return Replaced(Shipped("recipes/sounds.json"), "\"rate\": 48000", "\"rate\": -1"); },
                     "rate: out of range: expected 8000 to 192000"},
        BrokenRecipe{"HugeButtons", "recipes/pictures.json",
                     [] { return Replaced(Shipped("recipes/pictures.json"), "\"buttons\": {\"size\": 256", "\"buttons\": {\"size\": 65536"); },
                     "buttons.size: out of range: expected 1 to 4096"},
        BrokenRecipe{"HugeIcons", "recipes/pictures.json",
                     [] { return Replaced(Shipped("recipes/pictures.json"), "\"icons\": {\"size\": 128", "\"icons\": {\"size\": 2147483647"); },
                     "icons.size: out of range"},
        BrokenRecipe{"EndlessDots", "recipes/pictures.json",
                     [] { return Replaced(Shipped("recipes/pictures.json"), "\"dots\": 10", "\"dots\": 2147483647"); },
                     "scope.dots: out of range: expected 0 to 100"},
        BrokenRecipe{"BeyondAFloat", "recipes/pictures.json",
                     [] { return Replaced(Shipped("recipes/pictures.json"), "\"view\": 0.47", "\"view\": 3e39"); },
                     "scope.view: out of range: beyond what a float holds"}),
    [](const testing::TestParamInfo<BrokenRecipe>& info) { return info.param.name; });

TEST(RecipeNestingTest, TheDeepestShippedNestingIsWellWithinTheLimit) {
    std::string error;
    std::string nested = "{\"a\": " + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_TRUE(Recipe::Parse(nested, "x.json", error)) << error;
    nested = "{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_FALSE(Recipe::Parse(nested, "x.json", error));
    EXPECT_EQ(error, "RECIPE: [x.json] line 1, column 70: nested more than 64 levels deep");
    // Brackets inside texts are only text.
    EXPECT_TRUE(Recipe::Parse("{\"a\": \"" + std::string(1000, '[') + "\\\"\"}", "x.json", error)) << error;
}

} // namespace

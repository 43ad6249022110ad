// The save's key list against the game's own: every stored-key constant the sources declare
// (named ...Key, as the look and statistics settings name theirs) is one an imported save may
// carry, so a save the game wrote always imports again; and the forms of the numbered and named keys.
#include "Menus/SaveSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SaveSchemaTest, EveryStoredKeyConstantOfTheSourcesIsInTheSchema) {
    const std::regex declaration(R"re(constexpr\s+(?:std::string_view|const char\s*\*)\s+\w*[Kk]ey\w*\s*=\s*"([^"]+)")re");
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SNIPER_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream file(entry.path());
        std::ostringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
            const std::string key = (*it)[1];
            ++found;
            // A prefix is complete with a number or a name after it.
            const bool known = SaveSchema::Find(key) || SaveSchema::Find(key + "0") || SaveSchema::Find(key + "Deer");
            EXPECT_TRUE(known) << entry.path().filename().string() << " declares the stored key \"" << key
                               << "\", which SaveSchema does not list: a save holding it could not be imported";
        }
    }
    EXPECT_GT(found, 0) << "the scan found no key constants at all";
}

TEST(SaveSchemaTest, NumberedAndNamedKeysTakeOnlyTheirOwnForms) {
    const std::pair<const char*, bool> keys[] = {
        {"LevelsUnlocked0", true},      {"LevelsUnlocked99", true},    {"LevelsUnlocked100", false},
        {"LevelsUnlocked01", false},    {"LevelsUnlocked", false},     {"LevelsUnlocked-1", false},
        {"KEY_WEAPON_PURCHASED4", true}, {"StatKills_Deer", true},     {"StatKills_", false},
        {"StatKills_Red Deer", false},  {"StatLevelAccuracy19", true}, {"StatLevelAccuracy20", false},
        {"Coins", true},                {"coins", false},              {"Coins2", false},
    };
    for (const auto& [key, known] : keys) EXPECT_EQ(SaveSchema::Find(key) != nullptr, known) << key;
}

} // namespace

// The save to and from a file, as a player runs it: --export-save writes every stored value as
// readable JSON, --import-save checks the whole file first (one message naming the key; nothing
// changes on a refused file) and makes it the save.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using Outcome = TestSupport::ProgramOutcome;
using TestSupport::ReadWholeFile;

class SaveTransferTest : public TestSupport::ProgramRunTest {
protected:
    Outcome Launch(const std::string& options) {
        return ProgramRunTest::Launch("--assets-root '" SNIPER_SOURCE_DIR "/assets' " + options);
    }
    Outcome Script(const std::string& data, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return Launch("--headless --data-dir " + data + " --script script.txt");
    }
    /// A save with these preferences.
    void WriteSave(const std::string& name, const std::string& preferences) {
        std::ofstream(dir / name) << R"({"save": "sniper-hunt", "version": 1, "preferences": )" << preferences << "}";
    }
};

TEST_F(SaveTransferTest, AnExportedSaveImportsIntoAnotherDataFolderWhole) {
    ASSERT_EQ(Script("a", "pref Coins int 250\npref Music float 0.7\npref LevelsUnlocked0 int 3\n"
                          "pref DAILY_BONUS_LAST_TIME_ string 638712345678\npref StatKills_Deer int 4\n")
                  .code,
              0);
    const Outcome exported = Launch("--data-dir a --export-save save.json");
    ASSERT_EQ(exported.code, 0) << exported.err;
    const auto save = nlohmann::json::parse(ReadWholeFile(dir / "save.json"));
    EXPECT_EQ(save["preferences"]["Coins"], 250);
    EXPECT_EQ(save["preferences"]["Music"].dump(), "0.7") << "the shortest decimal of the stored float";
    EXPECT_EQ(save["preferences"]["DAILY_BONUS_LAST_TIME_"], "638712345678");

    // The other folder holds a value the save does not: the import replaces the whole save.
    ASSERT_EQ(Script("b", "pref XP int 9\n").code, 0);
    const Outcome imported = Launch("--data-dir b --import-save save.json");
    ASSERT_EQ(imported.code, 0) << imported.err;
    const Outcome check = Script("b", "expect pref Coins == 250\nexpect pref Music == 0.7\nexpect pref LevelsUnlocked0 == 3\n"
                                      "expect pref DAILY_BONUS_LAST_TIME_ == 638712345678\nexpect pref StatKills_Deer == 4\n"
                                      "expect pref XP == <none>\n");
    EXPECT_EQ(check.code, 0) << check.err;
}

TEST_F(SaveTransferTest, ARefusedFileNamesTheKeyAndChangesNothing) {
    ASSERT_EQ(Script("data", "pref Coins int 250\n").code, 0);
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    const std::string good = R"("Coins": 900, "XP": 10)";
    const Case cases[] = {
        {"unknown key", "{" + good + R"(, "Cheat": 1})", "\"Cheat\": unknown key"},
        {"numbered key out of its numbers", "{" + good + R"(, "LevelsUnlocked100": 2})", "\"LevelsUnlocked100\": unknown key"},
        {"text for a number", "{" + good + R"(, "Kills": "many"})", "\"Kills\": wants a whole number"},
        {"fraction for a whole number", "{" + good + R"(, "Kills": 2.5})", "\"Kills\": wants a whole number"},
        {"number for a text", "{" + good + R"(, "DAILY_BONUS_LAST_TIME_": 5})", "\"DAILY_BONUS_LAST_TIME_\": wants a text"},
        {"below the range", "{" + good + R"(, "Coins": -5})", "\"Coins\": -5 is out of range (0 to 1e+09)"},
        {"above the range", "{" + good + R"(, "Music": 1.5})", "\"Music\": 1.5 is out of range (0 to 1)"},
        {"past a whole number's reach", "{" + good + R"(, "XP": 99999999999})", "\"XP\": 99999999999 is out of range"},
        {"not an object", "[1, 2]", "\"preferences\": wants an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave("bad.json", c.file);
        const Outcome outcome = Launch("--data-dir data --import-save bad.json");
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("nothing was imported"), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << "one line: " << outcome.err;
    }
    std::ofstream(dir / "broken.json") << "{\"save\": \"sniper-hunt\",";
    EXPECT_EQ(Launch("--data-dir data --import-save broken.json").code, 1);
    std::ofstream(dir / "foreign.json") << R"({"save": "sniper-hunt", "version": 1, "preferences": {}, "extra": 1})";
    EXPECT_NE(Launch("--data-dir data --import-save foreign.json").err.find("\"extra\": unknown key"), std::string::npos);

    const Outcome check = Script("data", "expect pref Coins == 250\nexpect pref XP == <none>\n");
    EXPECT_EQ(check.code, 0) << "a refused file changes nothing: " << check.err;
}

} // namespace

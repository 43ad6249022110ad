// The whole program with and without --no-analytics: the event lines of a played level carry the
// time and run id only when the flag is absent (and consent was given).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

// Runs the built game through the shell in a scratch folder and returns its analytics file as one
// JSON value per line. The script stores a given consent before the first scene loads, so the flag
// is the only thing that differs between the test's two runs. The test takes a new folder for each
// run, so lines of one never mix with those of the other.
std::vector<nlohmann::json> RunLevelStart(const TestSupport::TempFolder& dir, const std::string& flag) {
    dir.Write("script.txt",
              "pref ConsentAccepted int 1\npref ConsentValue int 1\nsession isFirstLaunch false\n"
              "scene LoadingScene\nrun 1\nscene GamePlayScene\nframes 2\n");
    const std::string command = "cd '" + dir.root.string() + "' && '" SNIPER_BINARY "' --headless --data-dir data " +
                                "--assets-root '" SNIPER_SOURCE_DIR "/assets' --script script.txt " + flag +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.root / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsFlagTest, NoAnalyticsKeepsTheLinesToTheEventName) {
    for (const std::string flag : {"", "--no-analytics"}) {
        SCOPED_TRACE(flag.empty() ? "without the flag" : flag);
        TestSupport::TempFolder dir;
        const auto lines = RunLevelStart(dir, flag);
        // An empty list would let the loop below pass without checking a single line.
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            EXPECT_TRUE(line.contains("name")) << line;
            // With no flag both sides are true, with the flag both are false, so one comparison
            // covers presence and absence.
            EXPECT_EQ(line.contains("time"), flag.empty()) << line;
            EXPECT_EQ(line.contains("run"), flag.empty()) << line;
        }
    }
}

} // namespace

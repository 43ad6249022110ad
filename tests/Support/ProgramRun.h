#pragma once
// Runs the game's program in a scratch folder, as a shell would, and keeps its exit code and what it
// printed; file names in its messages are then relative to that folder.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

struct ProgramOutcome {
    int code = -1;
    std::string out, err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ProgramRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        ASSERT_FALSE(dir.empty()) << "no scratch folder";
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }

    /// Runs the game with options (and an environment prefix) in the scratch folder.
    ProgramOutcome Launch(const std::string& options, const std::string& environment = "") {
        const std::string command = "cd '" + dir.string() + "' && " + environment + " '" SNIPER_BINARY "' " + options +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(dir / "out.txt"),
                ReadWholeFile(dir / "err.txt")};
    }
};

} // namespace TestSupport

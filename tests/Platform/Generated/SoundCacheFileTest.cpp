#include "Platform/Generated/SoundCacheFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::SoundCacheFile;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
std::vector<float> Tone(std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
    return samples;
}
std::vector<fs::path> Leftovers(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".part" || entry.path().extension() == ".f32") found.push_back(entry.path());
    return found;
}

class SoundCacheFileTest : public testing::Test {
protected:
    fs::path File() const { return folder.root / "generated" / "0123-Fire.snd"; }
    TestSupport::TempFolder folder;
};

TEST_F(SoundCacheFileTest, AWholeFileReadsBackItsSamples) {
    ASSERT_TRUE(SoundCacheFile::Write(File(), Tone(4800), 48000, 2));
    std::string problem;
    auto samples = SoundCacheFile::Read(File(), 48000, 2, problem);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, Tone(4800));
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(SoundCacheFile::Read(folder.root / "missing.snd", 48000, 2, problem));
    EXPECT_EQ(problem, "") << "a missing file is simply not kept yet";
    EXPECT_TRUE(Leftovers(File().parent_path()).empty());
}

TEST_F(SoundCacheFileTest, ADamagedFileIsNeverUsed) {
    struct Case {
        const char* name;
        std::string (*damage)(const std::string& whole);
        int rate, channels;
        const char* problem;
    };
    const std::vector<Case> table = {
        {"empty", [](const std::string&) { return std::string(); }, 48000, 2, "too short"},
        {"odd length", [](const std::string& w) { return w + "x"; }, 48000, 2, "length"},
        {"cut short", [](const std::string& w) { return w.substr(0, w.size() - 4); }, 48000, 2, "length"},
        {"random bytes", [](const std::string& w) {
             std::mt19937 random(5);
             std::string noise(w.size(), '\0');
             for (auto& byte : noise) byte = static_cast<char>(random());
             return noise;
         }, 48000, 2, "not a sound cache file"},
        {"a changed sample", [](const std::string& w) {
             std::string changed = w;
             changed[changed.size() / 2] ^= 0x40;
             return changed;
         }, 48000, 2, "digest"},
        {"another rate", [](const std::string& w) { return w; }, 44100, 2, "rate"},
        {"another channel count", [](const std::string& w) { return w; }, 48000, 1, "channel"},
    };
    ASSERT_TRUE(SoundCacheFile::Write(File(), Tone(4800), 48000, 2));
    const std::string whole = ReadBytes(File());
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), c.damage(whole));
        std::string problem;
        EXPECT_FALSE(SoundCacheFile::Read(File(), c.rate, c.channels, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(SoundCacheFileTest, AFullDiskLeavesNoPartBehindAndLeftoversAreCleaned) {
    fs::create_directories(File().parent_path());
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small); // the disk fills after 4 KiB
        _exit(SoundCacheFile::Write(File(), Tone(48000), 48000, 1) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report that it failed";
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(Leftovers(File().parent_path()).empty()) << "a part was left behind";

    WriteBytes(File().string() + ".part", "an interrupted write");
    WriteBytes(folder.root / "generated" / "0123-Old.f32", "samples of the older format");
    ASSERT_TRUE(SoundCacheFile::Write(File(), Tone(10), 48000, 1));
    SoundCacheFile::RemoveLeftovers(File().parent_path());
    EXPECT_TRUE(Leftovers(File().parent_path()).empty());
    EXPECT_TRUE(fs::exists(File()));
}

// Through the program: a damaged kept sound is made again, named once, and kept whole afterwards.
TEST_F(SoundCacheFileTest, TheGameMakesADamagedSoundAgainAndKeepsItWhole) {
    const fs::path script = folder.root / "one-frame.txt";
    WriteBytes(script, "frames 1\n");
    const fs::path data = folder.root / "data";
    auto run = [&] {
        std::string command = std::string(SNIPER_BINARY) + " --headless --data-dir " + data.string() + " --assets-root " +
                              SNIPER_SOURCE_DIR + "/assets --script " + script.string() + " 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
            pclose(pipe);
        }
        return output;
    };
    run();
    fs::path fire;
    for (const auto& entry : fs::directory_iterator(data / "generated"))
        if (entry.path().filename().string().ends_with("-Fire.snd")) fire = entry.path();
    ASSERT_FALSE(fire.empty());
    const std::string whole = ReadBytes(fire);
    WriteBytes(fire, std::string(whole.size(), '\x7f'));
    WriteBytes(data / "generated" / "stray.snd.part", "left by a full disk");

    const std::string output = run();
    EXPECT_NE(output.find("SOUND: [" + fire.string() + "]"), std::string::npos) << output;
    EXPECT_NE(output.find("made it again"), std::string::npos) << output;
    EXPECT_EQ(ReadBytes(fire), whole) << "the sound was made again and kept";
    EXPECT_TRUE(Leftovers(data / "generated").empty());
    EXPECT_EQ(run().find("SOUND:"), std::string::npos);
}

} // namespace

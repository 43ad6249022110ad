// The game program run as tools run it: exit codes 0 / 1 / 2, one message naming the script line,
// what print writes, standard input as the script, and the options around the script.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using Outcome = TestSupport::ProgramOutcome;

/// A scratch folder with a script in it; runs the game there, so that messages name "script.txt".
class ScriptExitTest : public TestSupport::ProgramRunTest {
protected:
    static std::string Headless() {
        return "--headless --data-dir data --assets-root '" SNIPER_SOURCE_DIR "/assets'";
    }
    Outcome Script(const std::string& script, const std::string& options = "") {
        std::ofstream(dir / "script.txt") << script;
        return Launch(Headless() + " --script script.txt " + options);
    }
};

TEST_F(ScriptExitTest, EachEndOfAScriptHasItsCodeAndOneMessage) {
    struct Case {
        const char* script;
        int code;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"# a comment\n\nframes 2\nprint timescale\n", 0, "timescale = 1\n", ""},
        {"frames 1\nexpect timescale == 5\nprint timescale\n", 1, "",
         "script.txt:2: expect failed: timescale == 5 (got 1)\n"},
        {"until time > 5 within 2", 1, "", "script.txt:1: until failed after 2 s: time > 5 (got 2)\n"},
        {"\n\nprint active /NoSuchObject/Anywhere\n", 2, "", "script.txt:3: no object /NoSuchObject/Anywhere\n"},
        {"print scene\nscene Demo\nprint field animal:7 name\n", 2, "scene = Empty\n",
         "script.txt:3: the level has no animal 7 (it lists 2)\n"},
        {"print animal:0", 2, "", "script.txt:1: print: unknown expression animal:0 (expressions: text, active, "
                                  "exists, field, pref, session, timescale, physicsstep, scene, time, realtime, "
                                  "frame, clock, log, lastlog, analytics, lastanalytics, ads, adbanner, adscreen)\n"},
        {"expect pref Coins == <none>\nprint pref Coins", 0, "pref Coins = <none>\n", ""},
        {"frames 1\nrun 0.5\nprint frame\n", 0, "frame = 31\n", ""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Script(c.script);
        EXPECT_EQ(outcome.code, c.code) << c.script;
        EXPECT_EQ(outcome.out, c.out) << c.script;
        EXPECT_EQ(outcome.err, c.err) << c.script;
    }
    // Kept out of the table because only the start of its message is compared; the list of
    // commands follows.
    const Outcome unknown = Script("frames 1\nfrobnicate 3\n");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.starts_with("script.txt:2: unknown command frobnicate (commands: ")) << unknown.err;
}

TEST_F(ScriptExitTest, StandardInputIsAScriptToo) {
    // The last line is wrong on purpose: 30 frames have run, not 31. It shows that the message
    // calls the script stdin and still counts its lines, while the printed times reach the output
    // unharmed.
    std::ofstream(dir / "input.txt") << "print realtime\nframes 30\nprint realtime\nexpect frame == 31\n";
    const Outcome outcome = Launch(Headless() + " --script - <input.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "realtime = 0\nrealtime = 0.5\n");
    EXPECT_EQ(outcome.err, "stdin:4: expect failed: frame == 31 (got 30)\n");
}

TEST_F(ScriptExitTest, PreferencesLastFromRunToRunInTheDataFolder) {
    // The name contains a space, so a string preference must take the rest of the line and not
    // just one word. The first launch has ended before the second reads the values, so they must
    // come from the folder.
    EXPECT_EQ(Script("pref Coins int 250\npref Name string Old Grey\n").code, 0);
    const Outcome outcome = Script("print pref Coins\nprint pref Name\n");
    EXPECT_EQ(outcome.out, "pref Coins = 250\npref Name = Old Grey\n");
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(ScriptExitTest, OptionsShapeTheRun) {
    // With steps of 0.1 s one second is 10 frames, against 60 at the default step.
    EXPECT_EQ(Script("run 1\nprint frame\n", "--step 0.1").out, "frame = 10\n");
    // The option loads the scene before the first script line runs; without it the scene is called
    // Empty.
    EXPECT_EQ(Script("print scene\nprint text /Canvas/CountLabel\n", "--scene Demo").out,
              "scene = Demo\ntext /Canvas/CountLabel = 0\n");

    const Outcome verbose = Script("scene Demo\nframes 1\nclick /Canvas/CountButton\n", "--verbose");
    EXPECT_EQ(verbose.code, 0);
    EXPECT_NE(verbose.err.find("DemoButton: /Canvas/CountButton clicked\n"), std::string::npos) << verbose.err;
    // The same script without the option leaves the error stream empty, so the log line above is
    // there only because of --verbose.
    EXPECT_EQ(Script("scene Demo\nframes 1\nclick /Canvas/CountButton\n").err, "");

    // An overlay folder's file takes the place of the shipped one.
    fs::create_directories(dir / "overlay" / "scenes");
    std::ofstream(dir / "overlay" / "scenes" / "Demo.json") << R"({"objects": [{"name": "OnlyThis"}]})";
    // The missing Canvas shows that the overlay file replaces the shipped one whole and is not
    // merged with it.
    const Outcome overlaid = Script("scene Demo\nexpect exists /OnlyThis == true\nexpect exists /Canvas == false\n",
                                    "--assets overlay");
    EXPECT_EQ(overlaid.code, 0) << overlaid.err;
}

TEST_F(ScriptExitTest, BadOptionsStopWithOneMessage) {
    // These launches go without the usual assets root, since each must stop before assets are
    // needed. The script x in the step row does not exist either, yet the bad step is what gets
    // reported, so option values are checked before the script is read.
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --seed", "sniperhunt: --seed needs a value (sniperhunt --help lists the options)\n"},
        {"--headless --step=-1 --script x", "sniperhunt: --step takes seconds above 0 (at most 10), not -1 (sniperhunt "
                                            "--help lists the options)\n"},
        {"--headless --fullscreen", "sniperhunt: unknown option --fullscreen (sniperhunt --help lists the options)\n"},
        {"--headless", "sniperhunt: --headless needs --script FILE (or --script - for standard input)\n"},
        {"--headless --script missing.txt", "sniperhunt: can't read the script missing.txt\n"},
    };
    for (const auto& [options, message] : cases) {
        const Outcome outcome = Launch(options);
        EXPECT_EQ(outcome.code, 2) << options;
        EXPECT_EQ(outcome.err, message) << options;
    }
    std::ofstream(dir / "script.txt") << "print scene\n";
    // All options are well formed here, but the scene does not exist. The empty output further
    // down shows that the program stops before the script's first line.
    const Outcome scene = Launch(Headless() + " --scene Nowhere --script script.txt");
    EXPECT_EQ(scene.code, 2);
    EXPECT_EQ(scene.err, "sniperhunt: --scene Nowhere: scenes/Nowhere.json: no such file in the assets\n");
    EXPECT_EQ(scene.out, "");
    EXPECT_EQ(Launch("--help").code, 0);
}

TEST_F(ScriptExitTest, WithoutHeadlessItSaysHowToRunHeadless) {
    // Both variables are removed, so the result does not depend on the desktop the tests run on.
    // The code is 1, not the 2 of a bad option.
    const Outcome noDisplay = Launch("", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(noDisplay.code, 1);
    EXPECT_NE(noDisplay.err.find("there is no display"), std::string::npos) << noDisplay.err;
    EXPECT_NE(noDisplay.err.find("./play --headless --script FILE"), std::string::npos) << noDisplay.err;
    // One newline means one message on one line, not a list of errors.
    EXPECT_EQ(std::count(noDisplay.err.begin(), noDisplay.err.end(), '\n'), 1);

    // A display variable is enough to drop the remark about a missing display, but the program
    // still ends with code 1.
    const Outcome display = Launch("", "env DISPLAY=:7");
    EXPECT_EQ(display.code, 1);
    EXPECT_EQ(display.err.find("no display"), std::string::npos) << display.err;
}

// A data folder the player cannot write (as an ordinary user: root writes through any permission):
// the saved progress is read, the run's changes are kept in memory with one warning, nothing is set
// aside, and the store on disk is the good one afterwards.
TEST_F(ScriptExitTest, AReadOnlyDataFolderKeepsTheProgressAndTheGamePlays) {
    ASSERT_EQ(Script("pref Coins int 1200\nframes 1\n").code, 0);
    const fs::path data = dir / "data";
    const std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    if (geteuid() == 0) {
        ASSERT_EQ(std::system(("chown -R 65534:65534 '" + dir.string() + "'").c_str()), 0);
    }
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

    std::ofstream(dir / "script.txt") << "expect pref Coins == 1200\npref Coins int 1300\nframes 2\n"
                                         "expect pref Coins == 1300\nexpect log Preferences: == 1\n";
    const Outcome readOnly = Launch(Headless() + " --script script.txt", user);
    EXPECT_EQ(readOnly.code, 0) << readOnly.err;
    EXPECT_NE(readOnly.err.find("data/prefs.sqlite cannot be written now"), std::string::npos) << readOnly.err;
    EXPECT_NE(readOnly.err.find("read it as it is"), std::string::npos) << readOnly.err;

    fs::permissions(data, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    const Outcome after = Script("expect pref Coins == 1200\n");
    EXPECT_EQ(after.code, 0) << after.err;
}

} // namespace

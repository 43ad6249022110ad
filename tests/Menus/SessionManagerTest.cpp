// The session state: the values a fresh process starts with, the stored equipped weapon in force
// from the start, and the fields the script driver reads and writes by name.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/TypeRegistry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::FieldPath;
using Platform::TypeRegistry;
using Scene = SingleSceneTemplate::Constants::SceneNameEnum;

// Checks the session's static fields from two sides: directly in C++, and as text through the
// binding that TypeRegistry finds by class name and FieldPath reads and writes. Because the fields
// are static they outlive each test, so SetUp puts the initial values back every time. A separate
// test starts the real program twice on one data folder to follow a stored weapon from run to run.
class SessionManagerTest : public ::testing::Test {
protected:
    Platform::Engine engine;
    TypeRegistry::StaticBinding fields = TypeRegistry::FindStatic("SessionManager");

    void SetUp() override { SessionManager::SetInitialValues(); }
    // Uses EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value; a failed read is reported with the field name and the test goes on.
    std::string Read(const std::string& field) const {
        const FieldPath::Result read = FieldPath::ReadStatic(fields, field);
        EXPECT_TRUE(read.ok) << field << ": " << read.error;
        return read.value;
    }
};

TEST_F(SessionManagerTest, AFreshSessionHasItsInitialValuesUnderTheirNames) {
    ASSERT_NE(fields, nullptr) << "the session is registered for the driver";
    const std::vector<std::pair<std::string, std::string>> table = {
        {"isFirstLaunch", "true"},
        {"isSlowMotion", "false"},
        {"screenNo", "0"},
        {"currentChapterNumber", "0"},
        {"currentLevelNumber", "0"},
        {"currentSelectedGunIndex", "1"},  // nothing equipped yet: weapon 0, 1-based
        {"killCount", "0"},
        {"totalLevels", "20"},
        {"loadingSceneIndex", "MenuScene"},
        {"LEVEL_END", "false"},
        {"shouldEnableLevelSelection", "false"},
    };
    for (const auto& [field, value] : table) EXPECT_EQ(Read(field), value) << field;
}

TEST_F(SessionManagerTest, TheStoredEquippedWeaponIsTheSelectedGunPlusOne) {
    // SetUp has already derived the gun from the preferences, so the values must be set again
    // after this write. The stored index counts from 0 and the session from 1: 3 becomes 4.
    Platform::Preferences::SetInt("equiepdWeapon", 3);
    SessionManager::SetInitialValues();
    EXPECT_EQ(SessionManager::currentSelectedGunIndex, 4);
}

TEST_F(SessionManagerTest, TheDriverWritesFieldsByNameAndEnumerationsByValueName) {
    ASSERT_NE(fields, nullptr);
    // An empty optional means the write succeeded; an unknown field name gives a value instead.
    EXPECT_EQ(FieldPath::WriteStatic(fields, "screenNo", "6"), std::nullopt);
    EXPECT_EQ(FieldPath::WriteStatic(fields, "loadingSceneIndex", "GamePlayScene"), std::nullopt);
    EXPECT_EQ(FieldPath::WriteStatic(fields, "LEVEL_END", "true"), std::nullopt);
    EXPECT_EQ(SessionManager::screenNo, 6);
    EXPECT_EQ(SessionManager::loadingSceneIndex, Scene::GamePlayScene);
    EXPECT_TRUE(SessionManager::LEVEL_END);

    SessionManager::currentLevelNumber = 7;
    EXPECT_EQ(Read("currentLevelNumber"), "7");
    EXPECT_NE(FieldPath::WriteStatic(fields, "currentLevel", "1"), std::nullopt) << "no such field";
}

TEST_F(SessionManagerTest, ANewSceneKeepsTheSession) {
    SessionManager::screenNo = 6;
    SessionManager::currentChapterNumber = 2;
    engine.scenes.StartEmpty("Next");
    EXPECT_EQ(SessionManager::screenNo, 6);
    EXPECT_EQ(SessionManager::currentChapterNumber, 2);
}

/// The game program itself: a weapon equipped in an earlier run is in force as the next run starts.
TEST(SessionManagerProcessTest, AnEquippedWeaponFromAnEarlierRunIsInForceAtStart) {
    namespace fs = std::filesystem;
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/sniper-session-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // Runs from inside the temporary folder, so the relative data folder is shared by both calls.
    // An abnormal end gives -1, which cannot pass for the expected 0.
    const auto run = [&](const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string command = "cd '" + dir.string() + "' && '" SNIPER_BINARY "' --headless --data-dir data"
                                    " --assets-root '" SNIPER_SOURCE_DIR "/assets' --script script.txt >out.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The first run starts with nothing equipped and so sees 1, then stores 3; the second must
    // start at 4.
    EXPECT_EQ(run("expect session currentSelectedGunIndex == 1\npref equiepdWeapon int 3\nframes 1\n"), 0);
    EXPECT_EQ(run("expect session currentSelectedGunIndex == 4\n"), 0);
    fs::remove_all(dir);
}

} // namespace

#include "Menus/Session/SessionManager.h"

#include <string>

#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TypeRegistry.h"

SNIPER_STATIC_FIELDS("SessionManager", &SessionManager::BindStatics);

namespace {

/// The stored equipped weapon must be in force from the first level played, but the stored
/// preferences exist only once the engine is up: the engine's first scene (the empty one it
/// starts with, made right after the store is opened) is the earliest moment game code can run.
bool ReadStoredChoicesAtFirstScene() {
    Platform::SceneManager::sceneLoaded.Add([](const std::string&) {
        static bool done = false;
        if (done) return;
        done = true;
        SessionManager::SetInitialValues();
    });
    return true;
}
[[maybe_unused]] const bool readAtFirstScene = ReadStoredChoicesAtFirstScene();

} // namespace

void SessionManager::SetInitialValues() {
    isFirstLaunch = true;
    isSlowMotion = false;
    screenNo = 0;
    currentChapterNumber = 0;
    currentLevelNumber = 0;
    currentSelectedGunIndex = Platform::Preferences::GetInt(SingleSceneTemplate::Constants::KEY_EQUIPED_WEAPON, 0) + 1;
    killCount = 0;
    totalLevels = 20;
    loadingSceneIndex = SceneNameEnum::MenuScene;
    LEVEL_END = false;
    shouldEnableLevelSelection = false;
}

void SessionManager::BindStatics(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("isFirstLaunch", isFirstLaunch)("isSlowMotion", isSlowMotion)("screenNo", screenNo)
        ("currentChapterNumber", currentChapterNumber)("currentLevelNumber", currentLevelNumber)
        ("currentSelectedGunIndex", currentSelectedGunIndex)("killCount", killCount)("totalLevels", totalLevels)
        ("loadingSceneIndex", loadingSceneIndex)("LEVEL_END", LEVEL_END)
        ("shouldEnableLevelSelection", shouldEnableLevelSelection);
}

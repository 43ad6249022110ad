#pragma once
#include "Menus/Session/Constants.h"
#include "Platform/Core/Binder.h"

/// The session: the player's choices carried from the menu scene to the gameplay scene and back.
/// Plain static fields, alive for the whole process and shared by every scene; nothing resets them
/// between levels.
class SessionManager {
public:
    using SceneNameEnum = SingleSceneTemplate::Constants::SceneNameEnum;

    /// The loading scene plays the intro video only while this is true, then clears it.
    static inline bool isFirstLaunch = true;
    /// Bullet time is running.
    static inline bool isSlowMotion = false;
    /// Menu screen shown when the menu scene starts: 0 main menu, 1 level list, 6 level list with the next level open.
    static inline int screenNo = 0;
    /// 0-based chapter (game mode).
    static inline int currentChapterNumber = 0;
    /// 0-based level inside the chapter.
    static inline int currentLevelNumber = 0;
    /// 1-based equipped weapon: the stored "equiepdWeapon" + 1, read when the engine starts.
    static inline int currentSelectedGunIndex = 1;
    static inline int killCount = 0;
    /// Levels per chapter.
    static inline int totalLevels = 20;
    /// The scene the loading scene loads next.
    static inline SceneNameEnum loadingSceneIndex = SceneNameEnum::MenuScene;
    /// A level has ended.
    static inline bool LEVEL_END = false;
    static inline bool shouldEnableLevelSelection = false;

    /// Puts every field back to the value a fresh process starts with, reading the equipped weapon
    /// from the stored preferences. Runs once per process, when the engine starts its first scene
    /// (right after it opens the stored preferences); tests call it to start from a clean session.
    static void SetInitialValues();

    /// Names the fields for the script driver (`session FIELD VALUE`, `session FIELD`).
    static void BindStatics(Platform::FieldVisitor& visitor);
};

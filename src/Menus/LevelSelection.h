#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

class ChapterScript;
class LevelInfo;

namespace SingleSceneTemplate {

/// The level list of the chosen chapter: locked cards stay closed, a click on an open card shows
/// its details and starts it unless the equipped weapon is below the level's recommendation.
/// Buttons raise onLSbuttonclick with their index (0 start, 1 store, 2 store on the recommended
/// weapon); the menu manager acts on them.
class LevelSelection final : public Platform::Component {
public:
    /// The menu's chapters: their level arrays hold the level cards.
    std::vector<Platform::Ref<ChapterScript>> chapters;
    /// The cards of the list on screen, in level order.
    Platform::Ref<Platform::GameObject> levelsContent;
    Platform::Ref<Platform::GameObject> levelLocked;
    Platform::Ref<Platform::GameObject> recommendedGun;
    /// Per-weapon recommendation pictures.
    Platform::Ref<Platform::GameObject> recommendedWeapon;
    Platform::Ref<Platform::Text> xpText;
    Platform::Ref<Platform::Text> coinsText;
    Platform::Ref<Platform::Text> objText;
    Platform::Ref<Platform::Text> levelNo;
    Platform::Ref<Platform::GameObject> _equipped;
    Platform::Ref<Platform::GameObject> _unequipped;
    Platform::Ref<Platform::GameObject> _buy;
    Platform::Ref<Platform::GameObject> _playbutton;
    Platform::Ref<Platform::GameObject> _infoDialogue;
    std::vector<Platform::Ref<Platform::GameObject>> _headings;
    static inline Platform::Event<int> onLSbuttonclick;
    int lastUnlockedLevel = -1;
    /// The level list's line on how levels open; it changes with the chapter shown.
    Platform::Ref<Platform::Text> unlockHint;

    void LevelClicked(int index);
    void buttonClick(int index);
    /// Starts the level without the weapon check.
    void PlayClicked();
    void LevelLockedOkClicked();
    void CloseDialogue(Platform::GameObject* obj);

    /// Levels open in a chapter: the stored "LevelsUnlocked"+chapter, 1 on a fresh install.
    static int UnlockedLevels(int chapter);
    /// Levels open in a chapter as the list shows them: a free-hunt chapter, whose levels never
    /// finish, has all of them open with the chapter; any other has UnlockedLevels.
    int OpenLevels(int chapter) const;
    static constexpr const char* progressHint = "Finish a level to open the next";
    static constexpr const char* freeHuntHint = "Every free hunt is open: no level to finish first";

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowUnlockHint();
    int hintChapter_ = -1;  // the chapter the unlock hint speaks of
    const ChapterScript* Chapter(int chapter) const;
    void ShowCurrentChapter();
    void LockClosedCards();
    LevelInfo* CardOnScreen(int index) const;
    LevelInfo* LevelRecord(int index) const;
    void ShowDetails(const LevelInfo* card, const LevelInfo* record);
    void ShowHeading(const LevelInfo& card);
    void ShowWeaponButtons();
};

} // namespace SingleSceneTemplate

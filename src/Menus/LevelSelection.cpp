#include "Menus/LevelSelection.h"

#include <algorithm>
#include <string>

#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/LevelInfo.h"
#include "Menus/GameManager.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Button.h"

SNIPER_COMPONENT_NAMED(SingleSceneTemplate::LevelSelection, "LevelSelection");

namespace SingleSceneTemplate {

namespace {

void SetText(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    // A text left unset in the scene is skipped, so a menu may leave out some of the detail texts.
    if (Platform::Text* found = text.Get()) found->SetText(value);
}

void PlayClick() { SoundManager::PlayFX(SoundManager::FX::ButtonClick); }

// Without a GameManager this gives 0, so a gun index of 0 or more never counts as too weak.
int RecommendedWeaponIndex() { return GameManager::instance ? GameManager::instance->recommendedWeaponIndex : 0; }

} // namespace

void LevelSelection::Bind(Platform::Binder& binder) {
    binder("chapters", chapters)("levelsContent", levelsContent)("levelLocked", levelLocked)
        ("recommendedGun", recommendedGun)("recommendedWeapon", recommendedWeapon)("xpText", xpText)
        ("coinsText", coinsText)("objText", objText)("levelNo", levelNo)("_equipped", _equipped)
        ("_unequipped", _unequipped)("_buy", _buy)("_playbutton", _playbutton)("_infoDialogue", _infoDialogue)
        ("_headings", _headings)("lastUnlockedLevel", lastUnlockedLevel)("unlockHint", unlockHint);
    binder.Operation("LevelClicked", this, &LevelSelection::LevelClicked)
        .Operation("buttonClick", this, &LevelSelection::buttonClick)
        .Operation("PlayClicked", this, &LevelSelection::PlayClicked)
        .Operation("LevelLockedOkClicked", this, &LevelSelection::LevelLockedOkClicked)
        .Operation("CloseDialogue", this, &LevelSelection::CloseDialogue);
}

int LevelSelection::UnlockedLevels(int chapter) {
    return Platform::Preferences::GetInt(Constants::LevelsUnlockedKey(chapter), 1);
}

const ChapterScript* LevelSelection::Chapter(int chapter) const {
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return nullptr;
    return chapters[static_cast<std::size_t>(chapter)].Get();
}

int LevelSelection::OpenLevels(int chapter) const {
    const ChapterScript* script = Chapter(chapter);
    if (script && script->isFreeMode)
        return std::max(UnlockedLevels(chapter), static_cast<int>(script->levelArray.size()));
    return UnlockedLevels(chapter);
}

void LevelSelection::OnEnable() {
    ShowCurrentChapter();
    const int chapter = SessionManager::currentChapterNumber;
    lastUnlockedLevel = OpenLevels(chapter);
    ShowUnlockHint();
    SetActive(_infoDialogue, false);
    LockClosedCards();
}

void LevelSelection::Update() {
    // The mode screen changes the chapter while the list stays up.
    if (hintChapter_ != SessionManager::currentChapterNumber) ShowUnlockHint();
}

void LevelSelection::ShowUnlockHint() {
    hintChapter_ = SessionManager::currentChapterNumber;
    const ChapterScript* shown = Chapter(hintChapter_);
    SetText(unlockHint, shown && shown->isFreeMode ? freeHuntHint : progressHint);
}

// Only turns the current chapter's object on; the objects of other chapters keep their state. A
// chapter number outside the list changes nothing.
void LevelSelection::ShowCurrentChapter() {
    const int chapter = SessionManager::currentChapterNumber;
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return;
    if (ChapterScript* script = chapters[static_cast<std::size_t>(chapter)].Get()) SetActive(script->chapterObject, true);
}

void LevelSelection::LockClosedCards() {
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        ChapterScript* chapter = chapters[i].Get();
        if (!chapter) continue;
        const int open = OpenLevels(static_cast<int>(i));
        for (std::size_t j = 0; j < chapter->levelArray.size(); ++j) {
            Platform::GameObject* card = chapter->levelArray[j].Get();
            if (!card) continue;
            const bool locked = static_cast<int>(j) >= open;
            if (auto* button = card->GetComponent<Platform::Button>()) button->SetInteractable(!locked);
            Platform::Transform& cardTransform = card->transform();
            if (cardTransform.childCount() > 1) cardTransform.GetChild(1)->gameObject().SetActive(locked);
        }
    }
}

void LevelSelection::LevelClicked(int index) {
    const int chapter = SessionManager::currentChapterNumber;
    if (index >= OpenLevels(chapter)) {
        SetActive(levelLocked, true);
        return;
    }
    PlayClick();
    LevelInfo* card = CardOnScreen(index);
    LevelInfo* record = LevelRecord(index);
    Platform::Log::Write("index " + std::to_string(index) + "Level Info " +
                         (card ? std::to_string(card->LevelNumber) : std::string("<none>")));
    if (Platform::GameObject* pictures = recommendedWeapon.Get()) {
        Platform::Transform& holder = pictures->transform();
        for (std::size_t i = 0; i < holder.childCount(); ++i) holder.GetChild(i)->gameObject().SetActive(false);
    }
    ShowDetails(card, record);
    SessionManager::currentLevelNumber = index;
    Platform::Log::Write("current level in menu " + std::to_string(index));
    if (GameManager::instance && record && record->levelData)
        GameManager::instance->recommendedWeaponIndex = record->levelData->recommendedWeapon;
    buttonClick(0);
    ShowWeaponButtons();
}

LevelInfo* LevelSelection::CardOnScreen(int index) const {
    // A menu with one list per chapter leaves levelsContent unset: the card on screen is then the
    // current chapter's own card.
    Platform::GameObject* content = levelsContent.Get();
    if (!content) return LevelRecord(index);
    // The child order of levelsContent has to match the level order, because the clicked index
    // picks the child directly.
    if (index < 0 || static_cast<std::size_t>(index) >= content->transform().childCount()) return nullptr;
    return content->transform().GetChild(static_cast<std::size_t>(index))->gameObject().GetComponent<LevelInfo>();
}

// Finds the level in the current chapter's own list; null when the chapter number is out of range
// or its slot is empty.
LevelInfo* LevelSelection::LevelRecord(int index) const {
    const int chapter = SessionManager::currentChapterNumber;
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return nullptr;
    ChapterScript* script = chapters[static_cast<std::size_t>(chapter)].Get();
    return script ? script->LevelInfoAt(index) : nullptr;
}

// The number and the heading come from the card on screen, the objective and the rewards from the
// chapter's record. Either may be null, and its part of the panel then keeps what it showed
// before.
void LevelSelection::ShowDetails(const LevelInfo* card, const LevelInfo* record) {
    if (card) SetText(levelNo, std::to_string(card->ShownNumber()));
    if (record && record->levelData) {
        const Level& level = *record->levelData;
        SetText(objText, level.objectiveString);
        SetText(xpText, std::to_string(level.XPReward));
        SetText(coinsText, std::to_string(level.coinsReward));
    }
    if (card) ShowHeading(*card);
}

// The numeric value of the card's type is the index of its heading: type 1 shows _headings[1] and
// hides the others. A type outside 0 to 2 leaves the headings untouched.
void LevelSelection::ShowHeading(const LevelInfo& card) {
    const int shown = static_cast<int>(card.type);
    if (shown < 0 || shown > 2) return;
    for (std::size_t i = 0; i < _headings.size(); ++i) SetActive(_headings[i], static_cast<int>(i) == shown);
}

void LevelSelection::ShowWeaponButtons() {
    const bool weaponTooWeak = SessionManager::currentSelectedGunIndex < RecommendedWeaponIndex();
    // The dialog shows the picture of the rifle it recommends (one child per rifle, in number order).
    if (Platform::GameObject* pictures = recommendedWeapon.Get(); pictures && weaponTooWeak) {
        // Weapon numbers start at 1 here and children at 0, so a recommended weapon of 3 shows
        // child 2.
        if (Platform::Transform* picture = pictures->transform().GetChild(static_cast<std::size_t>(RecommendedWeaponIndex() - 1)))
            picture->gameObject().SetActive(true);
    }
    SetActive(_buy, weaponTooWeak);
    SetActive(_unequipped, weaponTooWeak);
    SetActive(_equipped, !weaponTooWeak);
    if (Platform::GameObject* play = _playbutton.Get())
        if (auto* button = play->GetComponent<Platform::Button>()) button->SetInteractable(true);
}

// Index 0 is held back while the equipped gun is below the recommendation: with gun 1 and
// recommendation 3 the recommendedGun dialog opens and no event is raised. Index 1 closes that
// dialog and is then raised like the remaining indexes.
void LevelSelection::buttonClick(int index) {
    if (index == 1) {
        SetActive(recommendedGun, false);
    } else if (index == 0 && SessionManager::currentSelectedGunIndex < RecommendedWeaponIndex()) {
        PlayClick();
        SetActive(recommendedGun, true);
        return;
    }
    onLSbuttonclick.Raise(index);
}

// Raises the start event directly, as going through buttonClick(0) would bring the recommendation
// dialog up again.
void LevelSelection::PlayClicked() { onLSbuttonclick.Raise(0); }

void LevelSelection::LevelLockedOkClicked() {
    PlayClick();
    SetActive(levelLocked, false);
}

void LevelSelection::CloseDialogue(Platform::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

} // namespace SingleSceneTemplate

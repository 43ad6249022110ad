#include "Gameplay/LevelCompleteFail.h"

#include <memory>
#include <string>

#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"

SNIPER_COMPONENT(LevelCompleteFail);

using SingleSceneTemplate::Constants;

namespace {

/// The record of the level being played, or nullptr when no hub or level is there.
const Level* CurrentLevelRecord() {
    // Each link may be empty (hub, its current level, that level's record), and the first gap ends
    // the chain with nullptr.
    const GamePlayManager* hub = GamePlayManager::instance;
    const LevelScript* level = hub ? hub->_currentLevelScript.Get() : nullptr;
    return level ? level->levelData.Get() : nullptr;
}

void Hide(Platform::GameObject* object) {
    if (object) object->SetActive(false);
}

} // namespace

void LevelCompleteFail::Bind(Platform::Binder& binder) {
    binder("txt_xp", txt_xp)("txt_coins", txt_coins)("txt_failHint", txt_failHint)("Env", Env)("levels", levels);
    binder.Operation("showLevelComplete", this, &LevelCompleteFail::showLevelComplete)
        .Operation("showLevelFail", this, &LevelCompleteFail::showLevelFail)
        .Operation("AddCoins", this, &LevelCompleteFail::AddCoins)
        .Operation("LevelCompleteFail_ButtonAction", this, &LevelCompleteFail::LevelCompleteFail_ButtonAction);
}

void LevelCompleteFail::OnEnable() {
    // The screen stands on its own backdrop: the world and the HUD go.
    Hide(Env.Get());
    if (GamePlayManager* hub = GamePlayManager::instance) Hide(hub->HudCanvas.Get());
    Hide(levels.Get());
}

void LevelCompleteFail::showLevelComplete() {
    Platform::Log::Write("Show complete " + std::to_string(SessionManager::currentLevelNumber));
    SoundManager::PlayFX(SoundManager::FX::LevelComplete);
    const Level* record = CurrentLevelRecord();
    // Without a record the call ends here, after the log line and sound: nothing is counted, paid
    // or unlocked.
    if (!record) {
        Platform::Log::Write("LevelCompleteFail: no current level, rewards skipped");
        return;
    }
    // The full experience amount stands here until its own count, a second later, overwrites it;
    // the coins start from 0 at once.
    if (auto* text = txt_xp.Get()) text->SetText(std::to_string(record->XPReward));
    if (auto* text = txt_coins.Get()) text->SetText("0");
    AddCoins(txt_coins.Get(), record->coinsReward, 0);
    // The delay equals countDuration, so the counts run in turn: coins from about 0 to 1 s,
    // experience from about 1 to 2 s.
    AddCoins(txt_xp.Get(), record->XPReward, xpCountDelay);
    // Paid now, not when the counts finish, so leaving the screen early loses nothing. Each call
    // pays in full, so one completion needs exactly one call.
    PayRewards(record->coinsReward, record->XPReward, record->totalKillCount);
    UnlockNextLevel();
}

void LevelCompleteFail::showLevelFail() { SoundManager::PlayFX(SoundManager::FX::LevelFail); }

void LevelCompleteFail::AddCoins(Platform::Text* textComponent, int coins, float delay) {
    StartRoutine(CountUp(textComponent, coins, delay), "AddCoins");
}

Platform::Routine LevelCompleteFail::CountUp(Platform::Ref<Platform::Text> text, int amount, float delay) {
    co_await Platform::NextFrame();
    // Started after the same one-frame wait and with the same delay as the tween, which keeps
    // sound and count together. It comes before the text check, so the sounds play even when there
    // is no text to count in.
    StartRoutine(CoinSounds(delay), "CoinSounds");
    Platform::Text* shown = text.Get();
    if (!shown) co_return;
    // The tween keeps the count; the text follows it at every step.
    auto value = std::make_shared<int>(0);
    Platform::Tweens::Current()
        .To<int>(
            *shown, [value] { return *value; },
            [value, text](int v) {
                *value = v;
                if (auto* t = text.Get()) t->SetText(std::to_string(v));
            },
            amount, countDuration)
        .SetDelay(delay)
        .SetClock(Platform::TweenClock::RealTime);
}

Platform::Routine LevelCompleteFail::CoinSounds(float delay) {
    co_await Platform::WaitForSecondsRealtime(delay);
    float elapsed = 0;
    // The elapsed time grows before the test, and the first sound needs no test. Five float steps
    // of 0.12 add up to just under 0.6f, so a sixth sound plays before the loop ends; changing
    // either constant changes that number.
    do {
        elapsed += coinSoundInterval;
        if (SoundManager* sounds = SoundManager::Instance) sounds->Coins();
        else Platform::Log::Write("LevelCompleteFail: no sound manager, coin sound skipped");
        co_await Platform::WaitForSecondsRealtime(coinSoundInterval);
    } while (elapsed < coinSoundSpan);
}

void LevelCompleteFail::PayRewards(int coins, int xp, int kills) {
    HeaderFooter* header = HeaderFooter::Instance;
    // Only the stored totals depend on the header/footer: the caller still goes on to unlock the
    // next level.
    if (!header) {
        Platform::Log::Write("LevelCompleteFail: no header/footer, rewards not stored");
        return;
    }
    header->SetTotalCoins(header->TotalCoins() + coins);
    header->SetTotalXps(header->TotalXps() + xp);
    // The level's target, not the kills made: extra kills earn nothing.
    header->SetTotalKills(header->TotalKills() + kills);
}

void LevelCompleteFail::UnlockNextLevel() {
    // Only completing the last open level opens another; replaying an older one opens nothing.
    const std::string key = Constants::LevelsUnlockedKey(SessionManager::currentChapterNumber);
    // The stored value is a count of open levels, 1 when nothing is stored, while
    // currentLevelNumber is 0-based. Finishing level 0 with 1 open gives 0 + 1 == 1 and stores 2;
    // replaying level 0 with 3 open gives 1 against 3 and stores nothing.
    const int unlocked = Platform::Preferences::GetInt(key, 1);
    if (SessionManager::currentLevelNumber + 1 == unlocked) Platform::Preferences::SetInt(key, unlocked + 1);
}

void LevelCompleteFail::LevelCompleteFail_ButtonAction(Platform::GameObject* btn) { OnLevelEndBtnEvent.Raise(btn); }

void LevelCompleteFail::ShowFailHint(Constants::LevelFailHintEnum hint) {
    ShowFailHint(Constants::LevelFailHintTexts(hint));
}

void LevelCompleteFail::ShowFailHint(std::string_view text) {
    if (auto* hint = txt_failHint.Get()) hint->SetText(text);
}

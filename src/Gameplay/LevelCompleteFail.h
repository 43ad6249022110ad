#pragma once
#include <string_view>

#include "Menus/Session/Constants.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

/// One end screen: the level-complete screen or the level-fail screen (two instances). The
/// complete screen counts its rewards up and pays them (showLevelComplete); the fail screen shows
/// why the level failed (txt_failHint). Both hide the world behind them when they open, and raise
/// OnLevelEndBtnEvent for their retry, home and next buttons; the hub acts on the button's tag.
class LevelCompleteFail final : public Platform::Component {
public:
    using LevelEndButtonEvent = Platform::Event<Platform::GameObject*>;

    /// Experience points (complete screen).
    Platform::Ref<Platform::Text> txt_xp;
    /// Coins (complete screen).
    Platform::Ref<Platform::Text> txt_coins;
    /// Why the level failed (fail screen).
    Platform::Ref<Platform::Text> txt_failHint;
    /// The 3D environment, hidden when the screen opens.
    Platform::Ref<Platform::GameObject> Env;
    /// The holder of every level, hidden when the screen opens.
    Platform::Ref<Platform::GameObject> levels;

    /// An end-screen button was pressed; carries the button's object.
    static inline LevelEndButtonEvent OnLevelEndBtnEvent;

    /// Seconds between two coin sounds of the counting animation, and how long they go on.
    static constexpr float coinSoundInterval = 0.12f;
    static constexpr float coinSoundSpan = 0.6f;
    /// Seconds the count takes from 0 to the amount.
    static constexpr float countDuration = 1;
    /// Delay of the experience count after the coin count.
    static constexpr float xpCountDelay = 1;

    /// Opens the complete screen's rewards: logs "Show complete N", plays LevelComplete, counts
    /// the current level's coins and experience up, adds them and the level's kill target to the
    /// stored totals (through the header/footer), and unlocks the next level of the chapter when
    /// this was the last open one. Called by the level-end sequence.
    void showLevelComplete();
    /// Plays the LevelFail effect.
    void showLevelFail();
    /// Counts textComponent up from 0 to coins over 1 s of real time starting after delay s, with
    /// six coin sounds 0.12 s apart from the same moment.
    void AddCoins(Platform::Text* textComponent, int coins, float delay);
    /// Bound to the screen's buttons: raises OnLevelEndBtnEvent(btn).
    void LevelCompleteFail_ButtonAction(Platform::GameObject* btn);

    /// txt_failHint = the hint's text (Constants::LevelFailHintTexts).
    void ShowFailHint(SingleSceneTemplate::Constants::LevelFailHintEnum hint);
    /// txt_failHint = text (the countdown's failure has a line of its own).
    void ShowFailHint(std::string_view text);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;

private:
    Platform::Routine CountUp(Platform::Ref<Platform::Text> text, int amount, float delay);
    Platform::Routine CoinSounds(float delay);
    void PayRewards(int coins, int xp, int kills);
    static void UnlockNextLevel();
};

#pragma once
#include <memory>
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"

namespace Platform {
class Text;
}

/// The screen header with the player's three totals: coins and experience shown, kills kept.
/// Every change of a total goes through these setters, which write it to the stored preferences
/// ("Coins", "XP", "Kills") and save at once. Other screens reach the registered header through
/// Instance; coin gains can count up on screen (AddCoins). Every enabled header shows the same totals,
/// so a scene may carry one per screen.
class HeaderFooter final : public Platform::Component {
public:
    /// Shows the coin total; the last child of its parent is the coin effect shown during a count-up.
    Platform::Ref<Platform::Text> coinsText;
    /// Shows the experience total.
    Platform::Ref<Platform::Text> xpText;
    /// The settings panel.
    Platform::Ref<Platform::GameObject> settings;
    /// The coin panel with the rewarded-video coin offer.
    Platform::Ref<Platform::GameObject> coinDialog;
    /// Shows the kill total when set (the header bar shows it; the total is kept either way).
    Platform::Ref<Platform::Text> killsText;
    int totalCoins = 0;
    int totalXPs = 0;
    int totalKills = 0;

    /// The registered header: the first one enabled while none is registered; cleared when it is destroyed.
    static inline HeaderFooter* Instance = nullptr;

    int TotalCoins() const { return totalCoins; }
    /// Keeps the coin total, stores it under "Coins", saves, and shows it in plain decimal.
    void SetTotalCoins(int value);
    int TotalXps() const { return totalXPs; }
    /// Keeps the experience total, stores it under "XP", saves, and shows it.
    void SetTotalXps(int value);
    int TotalKills() const { return totalKills; }
    /// Keeps the kill total, stores it under "Kills", saves, and shows it in killsText when there is one.
    void SetTotalKills(int value);

    /// Adds coins with the count-up: one frame later the coin effect shows, the coin sound plays six
    /// times and the total counts up over 1 s of real time, each step stored. Coins gained while the
    /// header is inactive are added at once; a header destroyed mid-count adds what is left.
    void AddCoins(int coins);

    // ---- buttons ----
    /// Click sound, then shows the settings panel.
    void SettingsButtonClicked();
    /// Click sound, then shows the coin panel.
    void MoreCashButtonClicked();
    /// Opens the privacy-policy web page.
    void privacypolicy();
    /// Click sound.
    void ButtonClick();

    /// Seconds of real time a count-up takes.
    static constexpr float countUpDuration = 1.0f;
    /// Real seconds between the coin sound's plays, and the span they fill.
    static constexpr float coinSoundInterval = 0.12f;
    static constexpr float coinSoundSpan = 0.6f;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~HeaderFooter() override;

private:
    /// One coin gain on its way to the total.
    struct CountUp {
        int amount = 0;
        /// Coins already added to the total.
        int added = 0;
        bool started = false;
        Platform::Tween tween;
    };

    Platform::Routine StartCountUp(std::shared_ptr<CountUp> countUp);
    Platform::Routine PlayCoinSounds();
    /// Adds the count-up's tweened value, as far as it has not been added yet.
    void CountTo(CountUp& countUp, int counted);
    void EndCountUp(const std::shared_ptr<CountUp>& countUp);
    /// Adds at once what the given count-ups still owe (all of them, or those not yet started).
    void PayOutstanding(bool startedToo);
    void ShowCoinEffect(bool show);
    Platform::GameObject* CoinEffect() const;
    void Unregister();
    /// Applies a total to every enabled header (their fields and texts).
    template <class Apply>
    void ForEachShown(Apply apply);
    /// The header that can run a count-up now: this one when active, else another enabled one.
    HeaderFooter* ActiveCounter();

    /// Enabled headers, in the order they were enabled.
    static inline std::vector<HeaderFooter*> enabledHeaders;

    std::vector<std::shared_ptr<CountUp>> countUps;
};

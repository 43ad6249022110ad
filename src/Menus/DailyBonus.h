#pragma once
#include <cstdint>
#include <vector>

#include "Platform/Core/Component.h"

namespace Platform {
class Button;
}

namespace Sniper {

/// The daily bonus series in the menu scene: one reward per day of play in a row. When it starts
/// it decides from the stored bonus keys and the time since the last claim (TimeManagement)
/// whether to open its panel and which day's card to offer; a claim pays the card's coins and
/// stores the next day of the series.
class DailyBonus final : public Platform::Component {
public:
    enum class BonusType : std::int32_t { Coins = 0, WeaponUnlock = 1 };

    /// One day of the series.
    struct Bonus {
        BonusType bonusType = BonusType::Coins;
        /// The coin amount of a Coins bonus.
        int integer = 0;
        /// The button of that day's card.
        Platform::Ref<Platform::Button> bonusButton;
        void Bind(Platform::FieldVisitor& visitor);
    };

    /// The bonus panel.
    Platform::Ref<Platform::GameObject> dailyBonusUIObject;
    /// The days of the series, in order.
    std::vector<Bonus> dailyBonuses;
    /// Index of the bonus on offer.
    int currentBonus = 0;

    /// Game seconds between the start and the decision.
    static constexpr double decisionDelay = 1;
    /// Opacity of the cards not on offer.
    static constexpr float dimmedAlpha = 0.67f;

    /// Claims the bonus of that day (bound to each card's button).
    void GiveBonus(int bonusID);
    /// Offers that bonus, opening the panel once the menu is ready.
    void SetupBonus(int bonusNumber);

    void Bind(Platform::Binder& binder) override;
    /// Makes sure the run has its time check: a scene without a TimeManagement gets one made here.
    void Awake() override;
    void Start() override;

private:
    Platform::Routine Decide();
    void Offer(int index);
    Platform::Routine OpenWhenMenuReady();
    void ArrangeCards();
    void StopPulse();
};

} // namespace Sniper

SNIPER_ENUM_NAMES(Sniper::DailyBonus::BonusType, {"Coins", Sniper::DailyBonus::BonusType::Coins},
                  {"WeaponUnlock", Sniper::DailyBonus::BonusType::WeaponUnlock});

#include "Menus/DailyBonus.h"

#include <string>

#include "Menus/GameManager.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/LocalDateTime.h"
#include "Menus/Session/SniperConstants.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Session/TimeManagement.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

using Platform::Log;
using Platform::Preferences;

namespace Sniper {

SNIPER_COMPONENT(DailyBonus);

void DailyBonus::Bonus::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("bonusType", bonusType)("integer", integer, Platform::Range::AtLeast(0))("bonusButton", bonusButton);
}

void DailyBonus::Bind(Platform::Binder& binder) {
    binder("dailyBonusUIObject", dailyBonusUIObject)("dailyBonuses", dailyBonuses)(
        "currentBonus", currentBonus, Platform::Range::AtLeast(0));
    binder.Operation("GiveBonus", this, &DailyBonus::GiveBonus).Operation("SetupBonus", this, &DailyBonus::SetupBonus);
}

// Makes sure a time check exists before Decide, started later from Start, needs one to count the
// days.
void DailyBonus::Awake() {
    if (TimeManagement::instance) return;
    // Made as a root of its own, as it outlives the scene; a scene's own one made later is then the
    // spare that is destroyed.
    Log::Write("DailyBonus: no time check in the scene, making one");
    Platform::GameObject::Create("TimeManagement")->AddComponent<TimeManagement>();
}

void DailyBonus::Start() { StartRoutine(Decide(), "Decide"); }

// ---- whether to offer, and which ----

Platform::Routine DailyBonus::Decide() {
    // A further pass is made only after a missed day; the other paths end the routine.
    for (;;) {
        co_await Platform::WaitForSeconds(decisionDelay);
        // The flag must read 1 for an offer. GiveBonus sets it to 0, so a claimed bonus is not
        // offered again until the flag is back at 1.
        if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
        if (!Preferences::HasKey(Constants::DAILY_BONUS_LAST_TIME)) {
            Offer(0);
            co_return;
        }
        if (!TimeManagement::instance) {
            Log::Write("DailyBonus: no time check in the game, bonus skipped");
            co_return;
        }
        // Example: one day since the last claim goes on with the stored number, three days start
        // the series over, and zero or fewer offer nothing.
        const std::int64_t days = TimeManagement::instance->bonusTimeDifference.Days();
        if (days <= 0) co_return;
        if (days == 1) {
            Offer(Constants::GetDailyBonusNumber());
            co_return;
        }
        // A missed day restarts the series: with the last time gone, the next pass offers day 1.
        Constants::SetDailyBonusNumber(0);
        Preferences::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
    }
}

void DailyBonus::SetupBonus(int bonusNumber) { Offer(bonusNumber); }

void DailyBonus::Offer(int index) {
    if (index < 0 || index >= static_cast<int>(dailyBonuses.size())) {
        // A stored day beyond this series (the series was shortened) starts it again.
        Log::Write("DailyBonus: no bonus " + std::to_string(index) + " in the series, offering the first");
        // With five bonuses, both 7 and -1 become 0. An empty series also gets here, and the next
        // test then stops it before any card is touched.
        index = 0;
    }
    if (dailyBonuses.empty()) {
        Log::Write("DailyBonus: the series is empty, nothing to offer");
        return;
    }
    currentBonus = index;
    // A wait still running from an earlier offer is replaced, so the panel is opened once, for the
    // latest currentBonus.
    StopRoutine("OpenWhenMenuReady");
    StartRoutine(OpenWhenMenuReady(), "OpenWhenMenuReady");
}

Platform::Routine DailyBonus::OpenWhenMenuReady() {
    co_await Platform::WaitUntil([] {
        auto* menu = SingleSceneTemplate::GameManager::instance;
        return menu && menu->isInitialized;
    });
    if (Platform::GameObject* panel = dailyBonusUIObject.Get()) panel->SetActive(true);
    ArrangeCards();
}

// Old pulses are stopped first, since a repeated call would otherwise put a second endless tween
// on a card or leave a former one pulsing. Cards without a button are passed over.
void DailyBonus::ArrangeCards() {
    StopPulse();
    for (int i = 0; i < static_cast<int>(dailyBonuses.size()); ++i) {
        Platform::Button* button = dailyBonuses[i].bonusButton.Get();
        if (!button) continue;
        const bool offered = i == currentBonus;
        button->SetInteractable(offered);
        const Platform::Color tint{1, 1, 1, offered ? 1.0f : dimmedAlpha};
        for (Platform::Image* image : button->gameObject().GetComponentsInChildren<Platform::Image>(true))
            image->color = tint;
        // Grows the card to 1.1 and back without end; StopPulse is what finishes it.
        if (offered)
            Platform::Tweens::Current()
                .Scale(button->transform(), 1.1f, 1)
                .SetLoops(-1, Platform::LoopType::Yoyo);
    }
}

void DailyBonus::StopPulse() {
    for (const Bonus& bonus : dailyBonuses) {
        Platform::Button* button = bonus.bonusButton.Get();
        if (!button) continue;
        // A tween killed midway leaves the card somewhere between 1 and 1.1, so its scale is put
        // back to 1. Cards that had no tween keep their own scale.
        if (Platform::Tweens::Current().Kill(button->transform()) > 0)
            button->transform().SetLocalScale(Platform::Vector3(1));
    }
}

// ---- claiming ----

void DailyBonus::GiveBonus(int bonusID) {
    // The order matters: whatever can refuse the claim comes before the payment, and the stored
    // state changes after it, so a refused claim leaves the offer as it was.
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    if (bonusID < 0 || bonusID >= static_cast<int>(dailyBonuses.size())) {
        Log::Write("DailyBonus: no bonus " + std::to_string(bonusID) + " to give");
        return;
    }
    const Bonus& bonus = dailyBonuses[bonusID];
    if (bonus.bonusType == BonusType::Coins) {
        // Without a header the coins could not be paid: the bonus stays on offer rather than be lost.
        HeaderFooter* header = HeaderFooter::Instance;
        if (!header) {
            Log::Write("DailyBonus: no header registered, bonus not claimed");
            return;
        }
        header->AddCoins(bonus.integer);
    }
    StopPulse();
    if (Platform::Button* button = bonus.bonusButton.Get()) button->SetInteractable(false);
    Constants::SetDailyBonusDontShowAgain(0);
    Constants::SetDailyBonusLastTime(LocalDateTime::Now().ToText());
    // In a series of seven, claiming bonus 0 stores 1 for the next day. Claiming bonus 6 removes
    // the last time instead, so the next decision that gets past the flag finds none and offers
    // the first bonus again.
    if (bonusID + 1 < static_cast<int>(dailyBonuses.size())) Constants::SetDailyBonusNumber(bonusID + 1);
    else Preferences::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
    if (Platform::GameObject* panel = dailyBonusUIObject.Get()) panel->SetActive(false);
}

} // namespace Sniper

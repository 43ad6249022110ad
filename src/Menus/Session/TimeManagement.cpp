#include "Menus/Session/TimeManagement.h"

#include <string>

#include "Menus/Session/SniperConstants.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneManager.h"

namespace Sniper {

SNIPER_COMPONENT(TimeManagement);

TimeManagement::~TimeManagement() { Unregister(); }

void TimeManagement::Bind(Platform::Binder& binder) {
    binder.Operation("GetTheTimeDifference", this, &TimeManagement::GetTheTimeDifference);
}

void TimeManagement::Awake() {
    if (instance && instance != this) {
        Platform::Destroy(&gameObject());
    } else {
        instance = this;
        Platform::SceneManager::DontDestroyOnLoad(gameObject());
    }
    GetTheTimeDifference();
}

void TimeManagement::OnDestroy() { Unregister(); }

void TimeManagement::Unregister() {
    if (instance == this) instance = nullptr;
}

std::optional<LocalDateTime> TimeManagement::StoredLastTime() {
    if (!Platform::Preferences::HasKey(Constants::DAILY_BONUS_LAST_TIME)) return std::nullopt;
    const std::string stored = Constants::GetDailyBonusLastTime();
    std::optional<LocalDateTime> last = LocalDateTime::FromText(stored);
    if (!last) Platform::Log::Write("TimeManagement: the stored bonus time \"" + stored + "\" cannot be read");
    return last;
}

void TimeManagement::GetTheTimeDifference() {
    currentDate = LocalDateTime::Now();
    const LocalDateTime last = StoredLastTime().value_or(currentDate);
    bonusTimeDifference = currentDate - last;
    // A day is 24 hours since the claim, not a calendar day.
    if (bonusTimeDifference.Days() > 0) Constants::SetDailyBonusDontShowAgain(1);
}

} // namespace Sniper

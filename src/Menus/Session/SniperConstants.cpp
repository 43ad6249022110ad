#include "Menus/Session/SniperConstants.h"

#include "Platform/Core/Preferences.h"

using Platform::Preferences;

namespace Sniper {

void Constants::SetDailyBonusDontShowAgain(int value) { Preferences::SetInt(DAILY_BONUS_DONT_SHOW_AGAIN, value); }
int Constants::GetDailyBonusDontShowAgain() { return Preferences::GetInt(DAILY_BONUS_DONT_SHOW_AGAIN, 1); }

void Constants::SetDailyBonusNumber(int value) { Preferences::SetInt(DAILY_BONUS_NUMBER, value); }
int Constants::GetDailyBonusNumber() { return Preferences::GetInt(DAILY_BONUS_NUMBER, 0); }

void Constants::SetDailyBonusLastTime(std::string_view value) { Preferences::SetString(DAILY_BONUS_LAST_TIME, value); }
std::string Constants::GetDailyBonusLastTime() { return Preferences::GetString(DAILY_BONUS_LAST_TIME, ""); }

} // namespace Sniper

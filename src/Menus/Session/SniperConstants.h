#pragma once
#include <string>
#include <string_view>

namespace Sniper {

/// The daily-bonus keys of the stored preferences, with typed access. The trailing underscores
/// belong to the keys; nothing is appended to them.
class Constants {
public:
    /// 1 = the bonus panel may be offered.
    static constexpr std::string_view DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    /// Index of the bonus to offer next.
    static constexpr std::string_view DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    /// Moment of the last claim, as the decimal text of a signed 64-bit date-time value.
    static constexpr std::string_view DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";

    static void SetDailyBonusDontShowAgain(int value);
    /// 1 when nothing is stored.
    static int GetDailyBonusDontShowAgain();
    static void SetDailyBonusNumber(int value);
    /// 0 when nothing is stored.
    static int GetDailyBonusNumber();
    static void SetDailyBonusLastTime(std::string_view value);
    /// The empty string when nothing is stored.
    static std::string GetDailyBonusLastTime();
};

} // namespace Sniper

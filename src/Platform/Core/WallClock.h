#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// The local date and time that the game reads as "now" (the daily bonus, timers). It follows the
/// system clock until something sets it (the script driver's `clock`); from then on it advances
/// with the engine's real time, so a headless run sees the virtual clock move, not the machine's.
/// Times are local throughout: seconds since 1970-01-01T00:00:00 on the local calendar.
class WallClock {
public:
    struct DateTime {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
        double second = 0;
    };

    /// Now, in local seconds.
    static double Now();
    static DateTime NowDateTime() { return ToDateTime(Now()); }
    /// Now as "YYYY-MM-DDTHH:MM:SS".
    static std::string NowText() { return Format(Now()); }

    /// Sets now; it advances with real time from here on. Needs an engine.
    static void Set(double localSeconds);
    /// Back to the system clock.
    static void Unset();
    static bool IsSet();

    /// Reads "YYYY-MM-DDTHH:MM:SS"; nothing when the text is not such a date and time.
    static std::optional<double> Parse(std::string_view text);
    /// "YYYY-MM-DDTHH:MM:SS", seconds rounded down.
    static std::string Format(double localSeconds);
    static DateTime ToDateTime(double localSeconds);
    /// Nothing when the fields are not a valid date and time.
    static std::optional<double> FromDateTime(const DateTime& dateTime);
};

} // namespace Platform

#include "Platform/Core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "Platform/Core/Engine.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Time.h"

namespace Platform {
namespace {

/// The engine's setting of the clock, so that each engine (each test) starts on the system clock.
class WallClockSetting final : public EngineSystem {
public:
    bool set = false;
    double localSeconds = 0;
    double realtimeAtSet = 0;
};

WallClockSetting* Setting() { return Engine::Exists() ? &Engine::Current().System<WallClockSetting>() : nullptr; }

double SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const WallClock::DateTime fields{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     static_cast<double>(local.tm_sec)};
    const double fraction = duration<double>(now.time_since_epoch()).count() - static_cast<double>(seconds);
    return WallClock::FromDateTime(fields).value_or(0) + std::max(0.0, fraction);
}

/// Reads exactly count digits at text[at...].
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

double WallClock::Now() {
    const WallClockSetting* setting = Setting();
    if (!setting || !setting->set) return SystemNow();
    return setting->localSeconds + (Time::realtimeSinceStartup() - setting->realtimeAtSet);
}

void WallClock::Set(double localSeconds) {
    WallClockSetting& setting = Engine::Current().System<WallClockSetting>();
    setting.set = true;
    setting.localSeconds = localSeconds;
    setting.realtimeAtSet = Time::realtimeSinceStartup();
}

void WallClock::Unset() {
    if (WallClockSetting* setting = Setting()) setting->set = false;
}

bool WallClock::IsSet() {
    const WallClockSetting* setting = Setting();
    return setting && setting->set;
}

std::optional<double> WallClock::Parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return FromDateTime({*year, *month, *day, *hour, *minute, static_cast<double>(*second)});
}

std::optional<double> WallClock::FromDateTime(const DateTime& dateTime) {
    using namespace std::chrono;
    const year_month_day date{year{dateTime.year}, month{static_cast<unsigned>(dateTime.month)},
                              day{static_cast<unsigned>(dateTime.day)}};
    if (!date.ok() || dateTime.hour < 0 || dateTime.hour > 23 || dateTime.minute < 0 || dateTime.minute > 59 ||
        dateTime.second < 0 || dateTime.second >= 60)
        return std::nullopt;
    const double days = static_cast<double>(sys_days(date).time_since_epoch().count());
    return days * 86400.0 + dateTime.hour * 3600.0 + dateTime.minute * 60.0 + dateTime.second;
}

WallClock::DateTime WallClock::ToDateTime(double localSeconds) {
    using namespace std::chrono;
    const double dayCount = std::floor(localSeconds / 86400.0);
    double rest = localSeconds - dayCount * 86400.0;
    const year_month_day date{sys_days{days{static_cast<int>(dayCount)}}};
    DateTime fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(rest / 3600.0);
    rest -= fields.hour * 3600.0;
    fields.minute = static_cast<int>(rest / 60.0);
    fields.second = rest - fields.minute * 60.0;
    return fields;
}

std::string WallClock::Format(double localSeconds) {
    // A hair of slack, so that a clock advanced by sixty 1/60 s steps reads a whole second later.
    const DateTime t = ToDateTime(std::floor(localSeconds + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(std::floor(t.second)));
    return text;
}

} // namespace Platform

#include "Menus/Session/LocalDateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Platform/Core/WallClock.h"

namespace Sniper {

namespace {

/// Division rounding toward minus infinity, so moments before 1970 fall on the day they belong to.
std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    std::int64_t quotient = value / by;
    if (value % by != 0 && value < 0) --quotient;
    return quotient;
}

} // namespace

LocalDateTime LocalDateTime::Now() {
    return LocalDateTime(std::llround(Platform::WallClock::Now() * static_cast<double>(ticksPerSecond)));
}

std::optional<LocalDateTime> LocalDateTime::FromFields(const Fields& fields) {
    using namespace std::chrono;
    const year_month_day date{year{fields.year}, month{static_cast<unsigned>(fields.month)},
                              day{static_cast<unsigned>(fields.day)}};
    if (fields.month < 1 || fields.month > 12 || fields.day < 1 || !date.ok()) return std::nullopt;
    if (fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59 || fields.second < 0 ||
        fields.second > 59 || fields.tick < 0 || fields.tick >= ticksPerSecond)
        return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t seconds = (static_cast<std::int64_t>(fields.hour) * 60 + fields.minute) * 60 + fields.second;
    return LocalDateTime(days * ticksPerDay + seconds * ticksPerSecond + fields.tick);
}

LocalDateTime::Fields LocalDateTime::ToFields() const {
    using namespace std::chrono;
    const std::int64_t days = FloorDivide(ticks_, ticksPerDay);
    std::int64_t ofDay = ticks_ - days * ticksPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    Fields fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tick = ofDay % ticksPerSecond;
    ofDay /= ticksPerSecond;
    fields.second = static_cast<int>(ofDay % 60);
    fields.minute = static_cast<int>(ofDay / 60 % 60);
    fields.hour = static_cast<int>(ofDay / 3600);
    return fields;
}

std::optional<LocalDateTime> LocalDateTime::FromText(std::string_view text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto [stop, result] = std::from_chars(text.data(), end, ticks);
    if (text.empty() || result != std::errc() || stop != end) return std::nullopt;
    return LocalDateTime(ticks);
}

std::string LocalDateTime::ToText() const { return std::to_string(ticks_); }

std::string LocalDateTime::Format() const {
    const Fields f = ToFields();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return text;
}

} // namespace Sniper

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Sniper {

/// A moment on the local calendar, counted in ticks of 100 ns since 1970-01-01T00:00:00 local time.
/// The daily bonus stores it as the decimal text of that signed 64-bit count, which reads back to
/// the same moment to the tick.
class LocalDateTime {
public:
    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr std::int64_t ticksPerDay = ticksPerSecond * 24 * 60 * 60;

    /// The calendar fields; tick is the part of the second, 0 to ticksPerSecond - 1.
    struct Fields {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        std::int64_t tick = 0;
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    LocalDateTime() = default;
    explicit LocalDateTime(std::int64_t ticks) : ticks_(ticks) {}

    /// The engine's wall clock (WallClock), to the nearest tick.
    static LocalDateTime Now();
    /// Nothing when the fields are not a valid date and time.
    static std::optional<LocalDateTime> FromFields(const Fields& fields);
    /// Reads the stored decimal text; nothing unless the whole text is a signed 64-bit integer.
    static std::optional<LocalDateTime> FromText(std::string_view text);

    std::int64_t Ticks() const { return ticks_; }
    Fields ToFields() const;
    /// The decimal text of Ticks().
    std::string ToText() const;
    /// "YYYY-MM-DDTHH:MM:SS", for the log.
    std::string Format() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;

private:
    std::int64_t ticks_ = 0;
};

/// A span between two moments, in ticks.
struct TimeSpan {
    std::int64_t ticks = 0;

    /// Whole days, truncated toward zero: 47:59 h is 1 day, -23 h is 0.
    std::int64_t Days() const { return ticks / LocalDateTime::ticksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / (LocalDateTime::ticksPerSecond * 3600.0); }
};

inline TimeSpan operator-(const LocalDateTime& later, const LocalDateTime& earlier) {
    return {later.Ticks() - earlier.Ticks()};
}

} // namespace Sniper

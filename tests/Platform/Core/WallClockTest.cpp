// The wall clock: local date and time texts, and a set clock that advances with real time.
#include "Platform/Core/Engine.h"
#include "Platform/Core/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace Platform;

TEST(WallClock, ReadsAndWritesLocalDateTimes) {
    const char* texts[] = {"1970-01-01T00:00:00", "2026-01-02T03:04:05", "2024-02-29T23:59:59", "1969-12-31T12:00:00"};
    for (const char* text : texts) {
        const auto seconds = WallClock::Parse(text);
        ASSERT_TRUE(seconds) << text;
        EXPECT_EQ(WallClock::Format(*seconds), text);
    }
    EXPECT_EQ(*WallClock::Parse("1970-01-02T00:00:01"), 86401.0);
    for (const char* bad : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00", "2026-01-01 00:00:00",
                            "2026-1-01T00:00:00", "tomorrow"})
        EXPECT_EQ(WallClock::Parse(bad), std::nullopt) << bad;
}

TEST(WallClock, FollowsTheSystemClockUntilSet) {
    Engine engine;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_FALSE(WallClock::IsSet());
    EXPECT_EQ(WallClock::NowDateTime().year, local.tm_year + 1900);
}

TEST(WallClock, ASetClockAdvancesWithRealTime) {
    {
        Engine engine;
        WallClock::Set(*WallClock::Parse("2026-01-02T23:59:58"));
        for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60);  // two seconds of virtual real time
        EXPECT_EQ(WallClock::NowText(), "2026-01-03T00:00:00");
    }
    Engine next;
    EXPECT_FALSE(WallClock::IsSet());  // each engine starts on the system clock
}

} // namespace

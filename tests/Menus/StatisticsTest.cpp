// The player's record as the statistics screen reads it: one hit per shot, the chart's ring of
// the last 20 levels read oldest first, and the kind of a target taken from its object's name.
#include "Menus/Session/Statistics.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Preferences.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

using Platform::Preferences;

TEST(StatisticsTest, AShotCountsOneHitHoweverManyTimesItStrikes) {
    Platform::Engine engine;
    Statistics::LevelStarted();
    Statistics::TargetHit(false);  // damage without a shot (a script's call) is no hit
    Statistics::ShotFired();
    Statistics::TargetHit(true);
    Statistics::TargetHit(true);  // a second pellet, or the bullet carried on after bullet time
    Statistics::ShotFired();
    const Statistics::Summary record = Statistics::Read();
    EXPECT_EQ(record.shots, 2);
    EXPECT_EQ(record.hits, 1);
    EXPECT_EQ(record.headshots, 1);
    EXPECT_FLOAT_EQ(record.accuracy(), 0.5f);
}

TEST(StatisticsTest, TheChartKeepsTheLastTwentyLevelsOldestFirst) {
    Platform::Engine engine;
    // Level n: n + 1 shots of which one hit, so each level's accuracy tells which it was.
    for (int level = 0; level < 23; ++level) {
        Statistics::LevelStarted();
        for (int shot = 0; shot <= level; ++shot) Statistics::ShotFired();
        Statistics::TargetHit(false);
        Statistics::LevelEnded();
    }
    Statistics::LevelStarted();
    Statistics::LevelEnded();  // a level left without a shot has no accuracy to show
    const Statistics::Summary record = Statistics::Read();
    EXPECT_EQ(Preferences::GetInt(Statistics::levelsPlayedKey), 23);
    ASSERT_EQ(record.recentAccuracy.size(), 20u);
    EXPECT_FLOAT_EQ(record.recentAccuracy.front(), 1.0f / 4) << "the oldest shown is level 3";
    EXPECT_FLOAT_EQ(record.recentAccuracy.back(), 1.0f / 23);
}

TEST(StatisticsTest, TheKindOfATargetIsItsNameWithoutCopyNumbers) {
    const std::vector<std::pair<std::string_view, std::string_view>> names = {
        {"Deer1", "Deer"}, {"Lion (2)", "Lion"}, {"Boar_3", "Boar"}, {"Rhino", "Rhino"}, {"42", "Target"}, {"", "Target"}};
    for (const auto& [name, kind] : names) EXPECT_EQ(Statistics::KindOf(name), kind) << name;
}

} // namespace

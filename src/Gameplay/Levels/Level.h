#pragma once
#include <string>

#include "Menus/Session/WeatherType.h"
#include "Platform/Core/Component.h"

/// One level's record: objective text, rewards, kill target, recommended weapon, time limit and
/// weather. It is a data asset: the usual place is the root of a file of its own in
/// assets/levels/, which the gameplay scene's level and the menu's level card both refer to
/// ("template:levels/NAME.json"), so the two scenes read the same values. Changes made while
/// playing (the free-hunt weather) last for the run and are never stored.
class Level final : public Platform::Component {
public:
    /// Weather set when the level starts (a free-hunt chapter draws a new one at every start).
    WeatherType weatherType = WeatherType::Cloudy;
    /// Shown on the objective screen, the pause screen and the level card's details.
    std::string objectiveString;
    int coinsReward = 0;
    int XPReward = 0;
    /// Kills needed to complete the level.
    int totalKillCount = 0;
    /// 1-based weapon number recommended for the level (0: any weapon will do).
    int recommendedWeapon = 0;
    /// Seconds; above 0 the level has a countdown, 0 or less it has none.
    int timeLimit = 0;

    bool HasCountdown() const { return timeLimit > 0; }
    /// Whole minutes of the countdown (0 without one).
    int CountdownMinutes() const { return HasCountdown() ? timeLimit / 60 : 0; }
    /// Seconds of the countdown beyond its whole minutes (0 without one).
    int CountdownSeconds() const { return HasCountdown() ? timeLimit % 60 : 0; }

    void Bind(Platform::Binder& binder) override;
};

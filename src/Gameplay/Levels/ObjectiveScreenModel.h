#pragma once
#include <string>

#include "Platform/Core/Binder.h"

class Level;

/// What the objective screen shows: built by the gameplay hub from the level's record at set-up.
struct ObjectiveScreenModel {
    std::string objectiveTxt;
    int rewardXP = 0;
    int coins = 0;
    /// The stakes the screen states beside the rewards: the animals to take (the level's kill
    /// target), how many of them need a headshot, the countdown in seconds (0: none), and whether
    /// the level is a free hunt (no targets, no clock).
    int targets = 0;
    int headshotTargets = 0;
    int timeLimit = 0;
    bool freeHunt = false;

    ObjectiveScreenModel() = default;
    /// The record of that level: its objective text, experience reward and coin reward.
    explicit ObjectiveScreenModel(const Level& level);

    /// One line of the stakes: "Targets: 2 · Time: 1:35 · Headshot only".
    std::string StakesLine() const;

    void Bind(Platform::FieldVisitor& visitor);
};

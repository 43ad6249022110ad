#pragma once
#include <string>

#include "Platform/Core/Binder.h"

class Level;

/// What the objective screen shows: built by the gameplay hub from the level's record at set-up.
struct ObjectiveScreenModel {
    std::string objectiveTxt;
    int rewardXP = 0;
    int coins = 0;

    ObjectiveScreenModel() = default;
    /// The record of that level: its objective text, experience reward and coin reward.
    explicit ObjectiveScreenModel(const Level& level);

    void Bind(Platform::FieldVisitor& visitor);
};

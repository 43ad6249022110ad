#include "Gameplay/Levels/ObjectiveScreenModel.h"

#include "Gameplay/Levels/Level.h"

#include <vector>

ObjectiveScreenModel::ObjectiveScreenModel(const Level& level)
    : objectiveTxt(level.objectiveString), rewardXP(level.XPReward), coins(level.coinsReward),
      targets(level.totalKillCount), timeLimit(level.HasCountdown() ? level.timeLimit : 0) {}

std::string ObjectiveScreenModel::StakesLine() const {
    if (freeHunt) return "Free hunt: no targets, no clock";
    std::vector<std::string> parts;
    parts.push_back("Targets: " + std::to_string(targets));
    if (timeLimit > 0) {
        const int seconds = timeLimit % 60;
        parts.push_back("Time: " + std::to_string(timeLimit / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds));
    }
    if (headshotTargets > 0 && headshotTargets >= targets) parts.push_back("Headshot only");
    else if (headshotTargets > 0) parts.push_back("Headshot only: " + std::to_string(headshotTargets) + " of them");
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : " \u00b7 ") + part;
    return line;
}

void ObjectiveScreenModel::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    const auto count = Platform::Range::AtLeast(0);
    binder("objectiveTxt", objectiveTxt)("rewardXP", rewardXP, count)("coins", coins, count)("targets", targets, count)(
        "headshotTargets", headshotTargets, count)("timeLimit", timeLimit, count)("freeHunt", freeHunt);
}

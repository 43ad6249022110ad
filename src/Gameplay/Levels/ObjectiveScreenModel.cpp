#include "Gameplay/Levels/ObjectiveScreenModel.h"

#include "Gameplay/Levels/Level.h"

ObjectiveScreenModel::ObjectiveScreenModel(const Level& level)
    : objectiveTxt(level.objectiveString), rewardXP(level.XPReward), coins(level.coinsReward) {}

void ObjectiveScreenModel::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("objectiveTxt", objectiveTxt)("rewardXP", rewardXP)("coins", coins);
}

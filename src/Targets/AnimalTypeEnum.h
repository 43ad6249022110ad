#pragma once
#include "Platform/Core/Binder.h"

/// What the objective makes of an animal: a target to kill, or one that must be spared.
enum class AnimalTypeEnum : int {
    TARGET = 0,
    OTHER = 1,  ///< killing it fails the level
};

SNIPER_ENUM_NAMES(AnimalTypeEnum, {"TARGET", AnimalTypeEnum::TARGET}, {"OTHER", AnimalTypeEnum::OTHER});

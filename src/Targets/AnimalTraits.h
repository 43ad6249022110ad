#pragma once
#include <optional>

#include "Targets/AnimalTypeEnum.h"

namespace Platform {
class GameObject;
}

/// What the hub, the weapon and the bullet-time judge read of an animal, whichever behaviour runs
/// it: its path-following AnimalBehaviour, or, when it has none, its free-roaming
/// AdvancedAnimalBehaviour.
struct AnimalTraits {
    AnimalTypeEnum type = AnimalTypeEnum::TARGET;
    bool HeadshotKill = false;
    bool isExploded = false;
    bool isAlerted = false;

    /// The traits of the behaviour on the object itself; none without either behaviour.
    static std::optional<AnimalTraits> Of(const Platform::GameObject& object);
    /// The traits of the behaviour on the object or its parents (a path-following one first) (inactive ones included).
    static std::optional<AnimalTraits> InParents(const Platform::GameObject& object);
};

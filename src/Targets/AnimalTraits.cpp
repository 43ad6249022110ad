#include "Targets/AnimalTraits.h"

#include "Platform/Core/GameObject.h"
#include "Targets/AdvancedAnimalBehaviour.h"
#include "Targets/AnimalBehaviour.h"

namespace {

template <class Behaviour>
AnimalTraits TraitsOf(const Behaviour& behaviour) {
    return {behaviour.type, behaviour.HeadshotKill, behaviour.isExploded, behaviour.isAlerted};
}

} // namespace

std::optional<AnimalTraits> AnimalTraits::Of(const Platform::GameObject& object) {
    if (const auto* animal = object.GetComponent<AnimalBehaviour>()) return TraitsOf(*animal);
    if (const auto* animal = object.GetComponent<AdvancedAnimalBehaviour>()) return TraitsOf(*animal);
    return std::nullopt;
}

std::optional<AnimalTraits> AnimalTraits::InParents(const Platform::GameObject& object) {
    if (const auto* animal = object.GetComponentInParent<AnimalBehaviour>(true)) return TraitsOf(*animal);
    if (const auto* animal = object.GetComponentInParent<AdvancedAnimalBehaviour>(true)) return TraitsOf(*animal);
    return std::nullopt;
}

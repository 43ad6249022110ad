#include "Targets/InfiniteAnimalSpawner.h"

#include "Gameplay/Levels/LevelAnimal.h"
#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"

using Platform::GameObject;

SNIPER_COMPONENT(InfiniteAnimalSpawner);

namespace {

LevelAnimal* BehaviourOfKind(const GameObject& object, LevelAnimal::Kind kind) {
    for (LevelAnimal* animal : object.GetComponents<LevelAnimal>())
        if (animal->AnimalKind() == kind) return animal;
    return nullptr;
}

/// The path-following behaviour when it is active and enabled, else the free-roaming one
/// (enabled or not: starting it is what brings it to life); nullptr with neither.
LevelAnimal* BehaviourToStart(const GameObject& object) {
    LevelAnimal* pathFollowing = BehaviourOfKind(object, LevelAnimal::Kind::PathFollowing);
    // LevelAnimal is separate from Component, so the enabled state needs a cross-cast; a null
    // pathFollowing stays null through it.
    auto* component = dynamic_cast<Platform::Component*>(pathFollowing);
    if (component && component->isActiveAndEnabled()) return pathFollowing;
    return BehaviourOfKind(object, LevelAnimal::Kind::FreeRoaming);
}

} // namespace

void InfiniteAnimalSpawner::Bind(Platform::Binder& binder) {
    binder("_animals", _animals);
    binder.Operation("startGame", this, &InfiniteAnimalSpawner::startGame);
}

void InfiniteAnimalSpawner::OnEnable() { startGame(); }

void InfiniteAnimalSpawner::startGame() {
    LevelScript* level = CurrentLevel();
    if (!level) Platform::Log::Write("InfiniteAnimalSpawner: no current level to join");
    for (const Platform::Ref<GameObject>& animal : std::vector(_animals)) {
        GameObject* object = animal.Get();
        if (!object) continue;
        if (LevelAnimal* behaviour = BehaviourToStart(*object)) behaviour->startAnimalBehaviour();
        if (level) level->_animals.push_back(object);
    }
    joinedLevel_ = level != nullptr;
}

void InfiniteAnimalSpawner::Update() {
    if (!joinedLevel_) return;
    for (const Platform::Ref<GameObject>& animal : _animals)
        if (animal.Get()) return;
    joinedLevel_ = false;
    Platform::Destroy(&gameObject());
}

LevelScript* InfiniteAnimalSpawner::CurrentLevel() {
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    return hub ? hub->CurrentLevelScript() : nullptr;
}

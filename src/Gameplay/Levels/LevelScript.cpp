#include "Gameplay/Levels/LevelScript.h"

#include "Gameplay/Levels/LevelAnimal.h"

using Platform::GameObject;
using Platform::PathMover;
using Platform::Ref;

SNIPER_COMPONENT(LevelScript);

namespace {

Platform::Component* AsComponent(LevelAnimal* animal) { return dynamic_cast<Platform::Component*>(animal); }

bool IsActiveAndEnabled(LevelAnimal* animal) {
    Platform::Component* component = AsComponent(animal);
    return component && component->isActiveAndEnabled();
}

/// The object's first animal behaviour of that kind, or nullptr.
LevelAnimal* BehaviourOfKind(const GameObject& object, LevelAnimal::Kind kind) {
    for (LevelAnimal* animal : object.GetComponents<LevelAnimal>())
        if (animal->AnimalKind() == kind) return animal;
    return nullptr;
}

/// The behaviour that runs the animal: its path-following one when that is active and enabled,
/// otherwise its free-roaming one (enabled or not: starting it is what brings it to life).
LevelAnimal* BehaviourToStart(const GameObject& object) {
    LevelAnimal* pathFollowing = BehaviourOfKind(object, LevelAnimal::Kind::PathFollowing);
    if (IsActiveAndEnabled(pathFollowing)) return pathFollowing;
    return BehaviourOfKind(object, LevelAnimal::Kind::FreeRoaming);
}

/// The behaviour that is running the animal now: the path-following one, else the free-roaming
/// one, whichever is active and enabled first; nullptr when neither is.
LevelAnimal* RunningBehaviour(const GameObject& object) {
    for (LevelAnimal::Kind kind : {LevelAnimal::Kind::PathFollowing, LevelAnimal::Kind::FreeRoaming}) {
        LevelAnimal* animal = BehaviourOfKind(object, kind);
        if (IsActiveAndEnabled(animal)) return animal;
    }
    return nullptr;
}

/// The first animal behaviour of any kind that is active and enabled, for the alarm.
LevelAnimal* AlertableBehaviour(const GameObject& object) {
    for (LevelAnimal* animal : object.GetComponents<LevelAnimal>())
        if (IsActiveAndEnabled(animal)) return animal;
    return nullptr;
}

} // namespace

void LevelScript::Bind(Platform::Binder& binder) {
    binder("levelData", levelData)("minCamRot", minCamRot)("maxCamRot", maxCamRot)("playerSpawn", playerSpawn)
        ("_animals", _animals)("_sMs", _sMs)("_otherAnimals", _otherAnimals)
        ("killCount", killCount, Platform::Range::AtLeast(0))("isDay", isDay)
        ("isHostageLevel", isHostageLevel)("isAlerted", isAlerted)("isSlowMotion", isSlowMotion)
        ("isSighted", isSighted)("StaticEnvironment", StaticEnvironment)("isMovingVehicle", isMovingVehicle)
        ("Vehicle", Vehicle)("environmentObject", environmentObject);
    binder.Operation("startGame", this, &LevelScript::startGame)
        .Operation("alertAllcharacters", this, &LevelScript::alertAllcharacters)
        .Operation("SlowDownEnvironment", this, &LevelScript::SlowDownEnvironment)
        .Operation("stopsMs", this, &LevelScript::stopsMs);
}

// Each walk below goes over a copy of its list: an animal's call may take animals out of the level
// (a death) or add some (a new pack), and the walk must not trip over that.

void LevelScript::startGame() {
    for (const Ref<GameObject>& animal : std::vector(_animals))
        if (GameObject* object = animal.Get()) StartAnimal(*object);
    for (const Ref<GameObject>& animal : std::vector(_otherAnimals))
        if (GameObject* object = animal.Get()) StartAnimal(*object);
    for (const Ref<PathMover>& mover : std::vector(_sMs))
        if (PathMover* each = mover.Get(); each && each->enabled()) each->StartMove();
    if (isAlerted) alertAllcharacters();
}

void LevelScript::StartAnimal(GameObject& animal) {
    if (LevelAnimal* behaviour = BehaviourToStart(animal)) behaviour->startAnimalBehaviour();
}

void LevelScript::alertAllcharacters() {
    if (isSlowMotion) return;
    for (const Ref<GameObject>& animal : std::vector(_animals))
        if (GameObject* object = animal.Get())
            if (LevelAnimal* behaviour = AlertableBehaviour(*object)) behaviour->onAlert();
}

void LevelScript::SlowDownEnvironment() {
    isSlowMotion = true;
    for (const Ref<GameObject>& animal : std::vector(_animals))
        if (GameObject* object = animal.Get())
            if (LevelAnimal* behaviour = RunningBehaviour(*object)) behaviour->SlowDown();
    for (const Ref<PathMover>& mover : std::vector(_sMs))
        if (PathMover* each = mover.Get(); each && each->enabled()) each->Pause();
}

void LevelScript::stopsMs() {
    for (const Ref<PathMover>& mover : std::vector(_sMs))
        if (PathMover* each = mover.Get(); each && each->enabled()) each->Stop();
}

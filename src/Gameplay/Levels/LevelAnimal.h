#pragma once

/// What a level does with the animals it lists: starts them when play begins, alarms them after a
/// shot and freezes them for bullet time. The animal behaviours are components that implement it
/// next to Platform::Component: their common base (CommonAnimalBehaviour, Kind::Common) answers the
/// alarm; the path-following AnimalBehaviour (Kind::PathFollowing) and the free-roaming
/// AdvancedAnimalBehaviour (Kind::FreeRoaming) also start and freeze.
class LevelAnimal {
public:
    enum class Kind { Common, PathFollowing, FreeRoaming };

    virtual ~LevelAnimal() = default;
    /// Which behaviour this is: a level prefers a path-following one that is active and enabled.
    virtual Kind AnimalKind() const = 0;
    /// Begins the animal's life in the level.
    virtual void startAnimalBehaviour() {}
    /// The level-wide alarm.
    virtual void onAlert() = 0;
    /// Freezes the animal for bullet time.
    virtual void SlowDown() {}
};

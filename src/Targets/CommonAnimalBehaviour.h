#pragma once
#include "Gameplay/Levels/LevelAnimal.h"
#include "Platform/Core/Component.h"

namespace Platform {
class GameObject;
}

/// The common base of every animal behaviour: the level alarms any kind of animal through it.
/// Its own alarm only writes a log line; the behaviours that derive from it override onAlert.
class CommonAnimalBehaviour : public Platform::Component, public LevelAnimal {
public:
    Kind AnimalKind() const override { return Kind::Common; }
    /// The level-wide alarm.
    void onAlert() override;

    /// The fill of the animal's floating health bar, or nullptr when it has none. The hit-point
    /// component scales it to the share of hit points left.
    virtual Platform::GameObject* HealthBarFill() const { return nullptr; }

    void Bind(Platform::Binder& binder) override;
};

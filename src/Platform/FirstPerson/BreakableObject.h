#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/FirstPerson/DamageableProp.h"

namespace Platform {

/// The kit's breakable: a crate, a pane, a fence board. Shots and blasts lower its hit points; at
/// zero it breaks once: a copy of brokenTemplate (its pieces and particles) takes its place for
/// brokenLifetime game seconds, OnBreak runs with its object, and the object is destroyed, so it
/// no longer stops shots or blasts.
class BreakableObject : public Component, public DamageableProp {
public:
    float hitPoints = 100;
    Ref<GameObject> brokenTemplate;
    float brokenLifetime = 5;
    SceneEvent OnBreak;

    Kind PropKind() const override { return Kind::Breakable; }
    void ApplyDamage(float damage) override;
    bool broken() const { return broken_; }

    void Bind(Binder& binder) override;

private:
    bool broken_ = false;
    void Break();
};

} // namespace Platform

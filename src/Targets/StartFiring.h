#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"

/// The laser-sight sniper's companion: keeps the sniper's aim turned at the camera, switches the
/// laser on when he shoots and removes it when he dies.
class StartFiring final : public Platform::Component {
public:
    /// Turned each frame to face the camera.
    Platform::Ref<Platform::Transform> parent;
    /// The camera it faces; the one tagged "MainCamera" when not set.
    Platform::Ref<Platform::Transform> mainCamTransform;
    /// The laser: a component that implements LaserSight.
    Platform::Ref<Platform::Component> laserHandler;

    void StartLaser();
    /// Destroys the laser's object.
    void TurnOffLaser();

    void Awake() override;
    void Update() override;
    void Bind(Platform::Binder& binder) override;
};

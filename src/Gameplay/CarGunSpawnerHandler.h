#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace Platform {
class Camera;
class Collider;
} // namespace Platform

/// A switch point of a car-and-gun level, on a trigger: when the player arrives the view fades while
/// he changes between driving and sniping, the next point (if any) comes up and the pointers turn to
/// it; a point with spawnAnimals lets the level's animals out and leaves him sniping. Works once.
class CarGunSpawnerHandler final : public Platform::Component {
public:
    /// The switch point after this one; may be empty.
    Platform::Ref<Platform::GameObject> NextSpawner;
    /// This point switches to sniping and releases the animals.
    bool spawnAnimals = false;

    void OnTriggerEnter(Platform::Collider& other) override;
    void Bind(Platform::Binder& binder) override;

private:
    void PointIndicatorsAtNextSpawner() const;
    /// The on-screen markers follow that camera and that player.
    static void RetargetMarkers(Platform::GameObject* markerSystem, Platform::Camera* camera,
                                Platform::GameObject* player);
    bool used_ = false;
};

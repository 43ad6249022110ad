#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Physics/Physics.h"

namespace Platform {
class Camera;
class GameObject;
} // namespace Platform

/// On the scope camera: while the nearest collider under the screen's centre is a target (an
/// animal by default), the crosshair shows its target picture and the target's outline turns red,
/// with the aim sound once per target; when the aim leaves targets the last one's outline turns
/// green again.
class ChangeCrossHair final : public Platform::Component {
public:
    Platform::Ref<Platform::PlayerController> playerController;
    float DetectorLength = 20000;
    bool isEnemyDetected = false;
    /// The last target collider aimed at.
    Platform::Ref<Platform::GameObject> lastAnimalRef;
    Platform::Ref<Platform::Camera> myCamera;
    /// The aim sound has played for the current target.
    bool once = false;
    /// Layers that count as targets: animals (15); a scene may add people.
    int targetLayers = Platform::LayerMask::Bit(15);

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;

private:
    void AimAtNothing();
    void AimAtTarget(Platform::GameObject& hit);
    void AimAtOther();

    /// The last frame's hits along the aim, kept so that a frame allocates nothing.
    std::vector<Platform::RaycastHit> hits_;
};

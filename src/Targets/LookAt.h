#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Renderer.h"

/// A pointer that turns, about the vertical only, towards the next car-gun spawner. With no
/// target (none found, or the one it had is gone) it hides until TargetReset gives it one.
class LookAt final : public Platform::Component {
public:
    /// Not read.
    Platform::Vector3 offset{0, 0, 0};

    /// Points at that object from now on.
    void TargetReset(Platform::GameObject* NextSpawnerObj);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;

private:
    Platform::Ref<Platform::Transform> Target;
    /// The renderer hidden for want of a target, to show again when one comes.
    Platform::Ref<Platform::Renderer> hidden;
};

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Physics/BoxCollider.h"

/// A trigger that arms another: whatever enters it enables triggerToActivate.
class EdgeClimbTriggerActivate final : public Platform::Component {
public:
    Platform::Ref<Platform::BoxCollider> triggerToActivate;

    void OnTriggerEnter(Platform::Collider& other) override;
    void Bind(Platform::Binder& binder) override;
};

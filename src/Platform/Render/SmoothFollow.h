#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"

namespace Platform {

/// A third-person camera rig: late in each frame it eases to `distance` metres behind its target and
/// `height` metres over it, turned with the target's heading, and looks at the target. With no
/// target, or once told disableSmoothFollow, it stays where it is.
class SmoothFollow final : public Component {
public:
    Ref<Transform> target;
    float distance = 10;
    float height = 5;
    /// How quickly it catches up with the target's heading and height (per second); 0 snaps.
    float rotationDamping = 3;
    float heightDamping = 2;
    /// Following; cleared by disableSmoothFollow.
    bool following = true;

    void disableSmoothFollow() { following = false; }
    void enableSmoothFollow() { following = true; }

    void Bind(Binder& binder) override;
    void LateUpdate() override;
};

} // namespace Platform

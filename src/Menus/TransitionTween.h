#pragma once
#include "Platform/Core/Binder.h"
#include "Platform/Core/Transform.h"

namespace Sniper {

/// One shot of a camera fly-through: from where the camera starts to where it ends, both a place
/// and a turn taken from scene points.
struct TransitionTween {
    Platform::Ref<Platform::Transform> startingTransform;
    Platform::Ref<Platform::Transform> endingTransform;
    /// Seconds the camera takes from start to end.
    float tweenDuration = 3;

    void Bind(Platform::FieldVisitor& visitor);
};

} // namespace Sniper

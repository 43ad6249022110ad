#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"

/// Shakes a camera about where it stood when enabled, for shakeDuration seconds of game time
/// (shrinking by decreaseFactor per second), then puts it back. Runs once per enabling.
class Shake final : public Platform::Component {
public:
    /// Its own transform when not set.
    Platform::Ref<Platform::Transform> camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    Platform::Vector3 originalPos{0, 0, 0};

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

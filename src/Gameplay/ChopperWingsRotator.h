#pragma once
#include "Platform/Core/Component.h"

/// A helicopter's rotor: from standing still it spins up by 1 degree per second each frame until it
/// turns at maxSpeed degrees per second, about the world's up axis.
class ChopperWingsRotator final : public Platform::Component {
public:
    /// Degrees per second now.
    float speed = 0;
    float maxSpeed = 0;

    void Start() override;
    void Update() override;
    void Bind(Platform::Binder& binder) override;
};

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

/// Spins its object about its own axes at rot x speed degrees per second of game time, until
/// StopRotation.
class Rotate final : public Platform::Component {
public:
    /// Axis and rate per unit of speed, degrees per second about the object's own x, y and z.
    Platform::Vector3 rot{0, 0, 0};
    float speed = 0;

    /// Stops for good.
    void StopRotation() { stopped = true; }
    bool isStopped() const { return stopped; }

    void Bind(Platform::Binder& binder) override;
    void Update() override;

private:
    bool stopped = false;
};

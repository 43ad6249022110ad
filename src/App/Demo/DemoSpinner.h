#pragma once
#include "Platform/Core/Component.h"

namespace App {

/// Turns its object about the vertical at speed degrees per second of game time, and counts the
/// physics steps it sees.
class DemoSpinner final : public Platform::Component {
public:
    float speed = 90;
    /// Degrees turned so far.
    float angle = 0;
    /// Whole turns so far.
    int turns = 0;
    int physicsSteps = 0;

    void Bind(Platform::Binder& binder) override;
    void Update() override;
    void FixedUpdate() override;
};

} // namespace App

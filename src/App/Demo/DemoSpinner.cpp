#include "App/Demo/DemoSpinner.h"

#include <cmath>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace App {

SNIPER_COMPONENT(DemoSpinner);

void DemoSpinner::Bind(Platform::Binder& binder) {
    binder("speed", speed)("angle", angle)("turns", turns)("physicsSteps", physicsSteps);
}

void DemoSpinner::Update() {
    const float degrees = speed * Platform::Time::deltaTime();
    angle += degrees;
    // Rebuilt from angle, with slack for float sums: 359.98 degrees gives 1.00004 and so 1 turn.
    turns = static_cast<int>(std::floor(std::abs(angle) / 360.0f + 1e-4f));
    transform().Rotate(Platform::Vector3(0, degrees, 0));
}

void DemoSpinner::FixedUpdate() { ++physicsSteps; }

} // namespace App

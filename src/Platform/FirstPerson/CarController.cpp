#include "Platform/FirstPerson/CarController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/VirtualInput.h"

namespace Platform {

SNIPER_COMPONENT(CarController);

namespace {
constexpr std::string_view stickX = "Joystick Move X";
constexpr std::string_view stickY = "Joystick Move Y";
constexpr float groundProbe = 50;
} // namespace

void CarController::Bind(Binder& binder) {
    binder("maxSpeed", maxSpeed)("maxReverseSpeed", maxReverseSpeed)("acceleration", acceleration)("braking", braking)
        ("rolling", rolling)("steerDegrees", steerDegrees)("groundOffset", groundOffset)("stepHeight", stepHeight)("groundLayers", groundLayers)
        ("wheels", wheels)("wheelRadius", wheelRadius)("speed", speed)("odometer", odometer);
    binder.Operation("StopCar", this, &CarController::StopCar);
}

void CarController::OnDisable() { speed = 0; }

float CarController::Throttle() const {
    const VirtualInput& input = VirtualInput::Current();
    float throttle = input.GetAxis(stickY);
    if (input.GetButton(accelerateButton)) throttle += 1;
    if (input.GetButton(brakeButton)) throttle -= 1;
    return std::clamp(throttle, -1.0f, 1.0f);
}

float CarController::Steer() const {
    const VirtualInput& input = VirtualInput::Current();
    float steer = input.GetAxis(stickX);
    if (input.GetButton(steerRightButton)) steer += 1;
    if (input.GetButton(steerLeftButton)) steer -= 1;
    return std::clamp(steer, -1.0f, 1.0f);
}

void CarController::Update() {
    const float step = Time::deltaTime();
    if (step <= 0) return;
    const float throttle = Throttle();
    if (throttle > 0) {
        // Forward throttle brakes a car rolling backwards before it drives it on.
        speed += (speed < 0 ? braking : acceleration) * throttle * step;
    } else if (throttle < 0) {
        speed += (speed > 0 ? braking : acceleration) * throttle * step;
    } else {
        const float roll = rolling * step;
        speed = std::abs(speed) <= roll ? 0 : speed - std::copysign(roll, speed);
    }
    speed = std::clamp(speed, -maxReverseSpeed, maxSpeed);
    const float turn = Steer() * steerDegrees * step * (maxSpeed > 0 ? speed / maxSpeed : 0);
    if (turn != 0) transform().Rotate(Vectors::up, turn, Space::World);
    const Vector3 before = transform().position();
    const float metres = speed * step;
    Vector3 forward = transform().forward();
    forward.y = 0;
    if (metres != 0 && glm::length(forward) > 1e-4f)
        transform().SetPosition(before + glm::normalize(forward) * metres);
    if (!KeepOnGround(before.y)) {
        transform().SetPosition(before);
        speed = 0;
        return;
    }
    if (metres != 0) {
        odometer += std::abs(metres);
        TurnWheels(metres);
    }
}

bool CarController::KeepOnGround(float lastHeight) {
    // The car's own colliders (its body, its wheels) are not ground.
    const Vector3 at = transform().position();
    const Vector3 from = at + Vector3{0, groundProbe / 2, 0};
    for (const RaycastHit& hit : Physics::RaycastAll(from, -Vectors::up, groundProbe, groundLayers, QueryTrigger::Ignore)) {
        if (hit.transform() && hit.transform()->IsChildOf(transform())) continue;
        const float height = hit.point.y + groundOffset;
        if (height > lastHeight + stepHeight) return false;
        transform().SetPosition({at.x, height, at.z});
        return true;
    }
    return true;  // no ground below: it keeps its height
}

void CarController::TurnWheels(float metres) {
    if (wheelRadius <= 0) return;
    const float degrees = metres / wheelRadius * Mathf::Rad2Deg;
    for (const auto& wheel : wheels)
        if (Transform* each = wheel.Get()) each->Rotate(Vectors::right, degrees, Space::Self);
}

} // namespace Platform

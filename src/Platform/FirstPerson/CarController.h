#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Physics.h"

namespace Platform {

/// The drivable car of the kit: the named inputs "Accelerate" and "Brake" (or the movement stick's
/// forward axis) speed it up and slow it down (and, from standing, back it up), "Steer Left" and
/// "Steer Right" (or the stick's sideways axis) turn it, the more the faster it goes. It keeps to the
/// ground under it (the first collider on groundLayers), stops against ground too high to step onto,
/// and turns its wheels with the distance driven.
class CarController final : public Component {
public:
    /// Top speed forward and in reverse, metres per second.
    float maxSpeed = 20;
    float maxReverseSpeed = 5;
    /// Speed gained per second of throttle, lost per second of brake, and lost per second rolling.
    float acceleration = 8;
    float braking = 16;
    float rolling = 3;
    /// Degrees of heading per second at full steer and top speed.
    float steerDegrees = 50;
    /// The car's height over the ground at its origin; the ground is looked for on these layers.
    float groundOffset = 0;
    /// Ground higher than this over the car's last height is a wall: the car stops against it.
    float stepHeight = 0.5f;
    int groundLayers = 1;
    /// Wheels turned about their own right axis as the car rolls, and their radius in metres.
    std::vector<Ref<Transform>> wheels;
    float wheelRadius = 0.35f;

    /// Metres per second now (negative backwards); for reading.
    float speed = 0;
    /// Metres driven since it started; for reading.
    float odometer = 0;

    static constexpr std::string_view accelerateButton = "Accelerate";
    static constexpr std::string_view brakeButton = "Brake";
    static constexpr std::string_view steerLeftButton = "Steer Left";
    static constexpr std::string_view steerRightButton = "Steer Right";

    /// Stops dead (the switch out of the car).
    void StopCar() { speed = 0; }

    void Bind(Binder& binder) override;
    void OnDisable() override;
    void Update() override;

private:
    float Throttle() const;
    float Steer() const;
    /// Puts the car on the ground under it; false (and nothing moved) when that ground is a wall.
    bool KeepOnGround(float lastHeight);
    void TurnWheels(float metres);
};

} // namespace Platform

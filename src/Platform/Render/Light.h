#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

enum class LightType {
    /// Parallel light along the object's +Z (the sun, the moon).
    Directional,
    /// From the object's position in every direction, fading to nothing at range.
    Point,
    /// A cone along the object's +Z of spotAngle degrees, fading to nothing at range.
    Spot,
};

/// A light that the renderer adds to the scene while the component is enabled and its object active
/// (a muzzle light "turns off" by disabling it).
class Light final : public Component {
public:
    /// In scene data the light is then named under "component": {"component": "Light", "type": "Spot"}.
    LightType type = LightType::Point;
    Color color;
    /// Brightness multiplier: 1 is the colour as given; a muzzle flash uses 8.
    float intensity = 1;
    /// Metres (point and spot lights).
    float range = 10;
    /// Full opening of a spot light's cone, in degrees.
    float spotAngle = 30;
    bool shadows = false;

    /// The colour the renderer adds: colour × intensity (alpha kept).
    Color finalColor() const;

    void Bind(Binder& binder) override;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::LightType, {"Directional", Platform::LightType::Directional},
                  {"Point", Platform::LightType::Point}, {"Spot", Platform::LightType::Spot});

#pragma once
#include <string>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Math.h"

namespace Platform {

struct SkyMaterial;

/// How fog thickens with distance d from the camera.
enum class FogMode {
    /// From none at fogStartDistance to full at fogEndDistance.
    Linear,
    /// 1 - exp(-fogDensity × d).
    Exponential,
    /// 1 - exp(-(fogDensity × d)²).
    ExponentialSquared,
};

/// The scene-wide look: ambient light, fog and the sky. One set per engine, reached with Current();
/// every scene load puts it back to these defaults before the new scene's objects wake, and a
/// "RenderSettings" component in the scene (SceneRenderSettings) then sets the scene's own values.
class RenderSettings {
public:
    /// Light that reaches every surface from all around.
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// Per metre, for the exponential modes.
    float fogDensity = 0.01f;
    /// Metres, for the linear mode.
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    /// Name of the sky material in the library (SkyMaterial::Find); empty: no sky, cameras clear to their colour.
    std::string skybox = "Day";
    /// Shadows cast by meshes in the light of the first directional light (the window's renderer).
    bool shadows = true;

    /// The settings in force.
    static RenderSettings& Current();

    /// The sky material named by skybox, or nullptr when the library has none of that name.
    SkyMaterial* skyboxMaterial() const;
    /// How much of a surface's colour fog replaces at distance metres: 0 (none, or fog off) to 1.
    float FogFactor(float distance) const;

    void Bind(FieldVisitor& visitor);
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::FogMode, {"Linear", Platform::FogMode::Linear},
                  {"Exponential", Platform::FogMode::Exponential},
                  {"ExponentialSquared", Platform::FogMode::ExponentialSquared});

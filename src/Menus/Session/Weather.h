#pragma once
#include <string>
#include <vector>

#include "Menus/Session/RainCameraEffect.h"
#include "Menus/Session/WeatherType.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"

/// One weather preset: the sky, the fog, the objects that make the weather (rain, snow, clouds,
/// lightning) and optionally the camera's rain effect. Applying it only switches things on.
struct Weather {
    WeatherType weatherType = WeatherType::Cloudy;
    /// Name of a sky material in the library (Platform::SkyMaterial::Find).
    std::string skybox;
    bool useFog = false;
    Platform::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    /// Per metre.
    float fogDensity = 0.01f;
    /// Enabled with the preset; may be empty.
    Platform::Ref<RainCameraEffect> rainScript;
    /// Activated with the preset.
    std::vector<Platform::Ref<Platform::GameObject>> weatherEssentials;

    void Bind(Platform::FieldVisitor& visitor);
};

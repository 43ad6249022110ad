#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// A sky as data: a gradient from the ground through the horizon to the zenith, a sun (or moon)
/// disc, a cloud layer and stars. Skies live in the engine's library by name; scene data and the
/// game pick one for RenderSettings::skybox. Built in: Day, Night, Cloudy, Storm, Snow.
struct SkyMaterial {
    std::string name;
    Color zenithColor{0.25f, 0.48f, 0.85f, 1};
    Color horizonColor{0.72f, 0.84f, 0.95f, 1};
    Color groundColor{0.42f, 0.40f, 0.36f, 1};
    Color sunColor{1, 0.96f, 0.86f, 1};
    /// Angular diameter of the sun disc in degrees; 0 hides it.
    float sunSize = 3;
    /// 0 clear to 1 overcast.
    float cloudiness = 0.15f;
    Color cloudColor{1, 1, 1, 1};
    /// 0 none to 1 a full night sky.
    float stars = 0;
    /// Brightness multiplier of the whole sky.
    float exposure = 1;
    /// Turn of the sky about the up axis, in degrees.
    float rotation = 0;

    /// Sets a number parameter by its shader name ("_Rotation", "_Exposure", "_SunSize", "_Cloudiness",
    /// "_Stars"); false (and nothing changes) for another name.
    bool SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    /// Colour parameters: "_ZenithColor", "_HorizonColor", "_GroundColor", "_SunColor", "_CloudColor".
    bool SetColor(std::string_view parameter, const Color& value);
    Color GetColor(std::string_view parameter) const;

    void Bind(FieldVisitor& visitor);

    // ---- the library (one per engine) ----
    /// The sky of that name (letter case ignored), or nullptr.
    static SkyMaterial* Find(std::string_view name);
    /// Adds a sky to the library, replacing one of the same name; returns the library's copy.
    static SkyMaterial& Define(const SkyMaterial& material);
    /// Names in the library, built-in ones first.
    static std::vector<std::string> Names();
    /// The skies every engine starts with.
    static std::span<const SkyMaterial> BuiltIns();

private:
    float* NumberNamed(std::string_view parameter);
    Color* ColorNamed(std::string_view parameter);
};

} // namespace Platform

#include "Platform/Render/SkyMaterial.h"

#include <array>

#include "Platform/Render/detail/SceneState.h"

namespace Platform {
namespace {

SkyMaterial Sky(std::string name, Color zenith, Color horizon, Color ground, Color sun, float sunSize, float cloudiness,
                Color clouds, float stars, float exposure) {
    SkyMaterial sky;
    sky.name = std::move(name);
    sky.zenithColor = zenith;
    sky.horizonColor = horizon;
    sky.groundColor = ground;
    sky.sunColor = sun;
    sky.sunSize = sunSize;
    sky.cloudiness = cloudiness;
    sky.cloudColor = clouds;
    sky.stars = stars;
    sky.exposure = exposure;
    return sky;
}

const std::array<SkyMaterial, 5>& BuiltInSkies() {
    static const std::array<SkyMaterial, 5> skies = {
        Sky("Day", {0.25f, 0.48f, 0.85f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.42f, 0.40f, 0.36f, 1}, {1, 0.96f, 0.86f, 1},
            3, 0.15f, {1, 1, 1, 1}, 0, 1),
        // The disc is the moon.
        Sky("Night", {0.01f, 0.02f, 0.06f, 1}, {0.05f, 0.07f, 0.14f, 1}, {0.02f, 0.02f, 0.03f, 1},
            {0.75f, 0.80f, 0.90f, 1}, 2, 0.1f, {0.15f, 0.16f, 0.20f, 1}, 1, 0.6f),
        Sky("Cloudy", {0.45f, 0.50f, 0.58f, 1}, {0.68f, 0.70f, 0.74f, 1}, {0.35f, 0.35f, 0.34f, 1},
            {0.90f, 0.90f, 0.88f, 1}, 0, 0.85f, {0.78f, 0.79f, 0.80f, 1}, 0, 0.9f),
        Sky("Storm", {0.16f, 0.17f, 0.20f, 1}, {0.30f, 0.31f, 0.34f, 1}, {0.15f, 0.15f, 0.15f, 1},
            {0.80f, 0.80f, 0.80f, 1}, 0, 1, {0.28f, 0.29f, 0.31f, 1}, 0, 0.7f),
        Sky("Snow", {0.62f, 0.68f, 0.76f, 1}, {0.88f, 0.90f, 0.93f, 1}, {0.85f, 0.87f, 0.90f, 1}, {1, 1, 1, 1}, 1.5f,
            0.7f, {0.93f, 0.94f, 0.96f, 1}, 0, 1),
    };
    return skies;
}

} // namespace

float* SkyMaterial::NumberNamed(std::string_view parameter) {
    if (parameter == "_Rotation") return &rotation;
    if (parameter == "_Exposure") return &exposure;
    if (parameter == "_SunSize") return &sunSize;
    if (parameter == "_Cloudiness") return &cloudiness;
    if (parameter == "_Stars") return &stars;
    return nullptr;
}

Color* SkyMaterial::ColorNamed(std::string_view parameter) {
    if (parameter == "_ZenithColor") return &zenithColor;
    if (parameter == "_HorizonColor") return &horizonColor;
    if (parameter == "_GroundColor") return &groundColor;
    if (parameter == "_SunColor") return &sunColor;
    if (parameter == "_CloudColor") return &cloudColor;
    return nullptr;
}

bool SkyMaterial::SetFloat(std::string_view parameter, float value) {
    float* number = NumberNamed(parameter);
    if (number) *number = value;
    return number != nullptr;
}

float SkyMaterial::GetFloat(std::string_view parameter) const {
    const float* number = const_cast<SkyMaterial*>(this)->NumberNamed(parameter);
    return number ? *number : 0.0f;
}

bool SkyMaterial::SetColor(std::string_view parameter, const Color& value) {
    Color* color = ColorNamed(parameter);
    if (color) *color = value;
    return color != nullptr;
}

Color SkyMaterial::GetColor(std::string_view parameter) const {
    const Color* color = const_cast<SkyMaterial*>(this)->ColorNamed(parameter);
    return color ? *color : Color{};
}

void SkyMaterial::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("name", name)("zenithColor", zenithColor)("horizonColor", horizonColor)("groundColor", groundColor)(
        "sunColor", sunColor)("sunSize", sunSize)("cloudiness", cloudiness)("cloudColor", cloudColor)("stars", stars)(
        "exposure", exposure)("rotation", rotation);
}

SkyMaterial* SkyMaterial::Find(std::string_view name) { return detail::SceneState::Current().FindSky(name); }

SkyMaterial& SkyMaterial::Define(const SkyMaterial& material) {
    return detail::SceneState::Current().DefineSky(material);
}

std::vector<std::string> SkyMaterial::Names() { return detail::SceneState::Current().SkyNames(); }

std::span<const SkyMaterial> SkyMaterial::BuiltIns() { return BuiltInSkies(); }

} // namespace Platform

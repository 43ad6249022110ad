#include "Platform/Render/RenderSettings.h"

#include <cmath>

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Render/SkyMaterial.h"
#include "Platform/Render/detail/SceneState.h"

namespace Platform {
namespace {
void BindCurrent(FieldVisitor& visitor) { RenderSettings::Current().Bind(visitor); }
} // namespace

SNIPER_STATIC_FIELDS("RenderSettings", &BindCurrent);

RenderSettings& RenderSettings::Current() { return detail::SceneState::Current().renderSettings; }

SkyMaterial* RenderSettings::skyboxMaterial() const { return skybox.empty() ? nullptr : SkyMaterial::Find(skybox); }

float RenderSettings::FogFactor(float distance) const {
    if (!fog || distance <= 0) return 0;
    switch (fogMode) {
    case FogMode::Linear:
        if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 1.0f : 0.0f;
        return Mathf::Clamp01((distance - fogStartDistance) / (fogEndDistance - fogStartDistance));
    case FogMode::Exponential: return 1 - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
        const float thickness = fogDensity * distance;
        return 1 - std::exp(-thickness * thickness);
    }
    }
    return 0;
}

void RenderSettings::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("ambientLight", ambientLight)("ambientIntensity", ambientIntensity)("fog", fog)("fogColor", fogColor)(
        "fogMode", fogMode)("fogDensity", fogDensity)("fogStartDistance", fogStartDistance)(
        "fogEndDistance", fogEndDistance)("skybox", skybox)("shadows", shadows);
}

} // namespace Platform

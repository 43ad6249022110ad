#include "Platform/Render/Light.h"

namespace Platform {

SNIPER_COMPONENT(Light);

Color Light::finalColor() const { return {color.r * intensity, color.g * intensity, color.b * intensity, color.a}; }

void Light::Bind(Binder& binder) {
    binder("type", type)("color", color)("intensity", intensity)("range", range)("spotAngle", spotAngle)(
        "shadows", shadows);
}

} // namespace Platform

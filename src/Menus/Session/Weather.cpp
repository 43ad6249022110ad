#include "Menus/Session/Weather.h"

void Weather::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("weatherType", weatherType)("skybox", skybox)("useFog", useFog)("fogColor", fogColor)
        ("fogDensity", fogDensity)("rainScript", rainScript)("weatherEssentials", weatherEssentials);
}

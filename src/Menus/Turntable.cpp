#include "Menus/Turntable.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

SNIPER_COMPONENT(Turntable);

void Turntable::Bind(Platform::Binder& binder) { binder("degreesPerSecond", degreesPerSecond); }

void Turntable::Update() {
    transform().Rotate(Platform::Vector3(0, degreesPerSecond * Platform::Time::unscaledDeltaTime(), 0));
}

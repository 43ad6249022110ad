#include "Gameplay/ChopperWingsRotator.h"

#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

SNIPER_COMPONENT(ChopperWingsRotator);

void ChopperWingsRotator::Bind(Platform::Binder& binder) { binder("speed", speed)("maxSpeed", maxSpeed); }

void ChopperWingsRotator::Start() { speed = 0; }

void ChopperWingsRotator::Update() {
    if (speed < maxSpeed) speed += 1;
    transform().Rotate(Platform::Vectors::up, Platform::Time::deltaTime() * speed, Platform::Space::World);
}

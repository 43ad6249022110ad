#include "Targets/Rotate.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

SNIPER_COMPONENT(Rotate);

void Rotate::Bind(Platform::Binder& binder) {
    binder("rot", rot)("speed", speed);
    binder.Operation("StopRotation", this, &Rotate::StopRotation);
}

void Rotate::Update() {
    if (stopped) return;
    transform().Rotate(rot * speed * Platform::Time::deltaTime(), Platform::Space::Self);
}

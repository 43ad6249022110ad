#include "App/Demo/DemoLook.h"

#include "Platform/Core/Transform.h"
#include "Platform/Services/DriverHooks.h"

namespace App {

SNIPER_COMPONENT(DemoLook);

void DemoLook::Bind(Platform::Binder& binder) { binder("aims", aims); }

void DemoLook::OnEnable() {
    Platform::DriverHooks::Current().SetAim(*this, [this](const Platform::Vector3& point) {
        transform().LookAt(point);
        ++aims;
    });
}

void DemoLook::OnDisable() { Platform::DriverHooks::Current().ClearAim(*this); }

} // namespace App

#include "Platform/Core/ActiveSwitch.h"

#include "Platform/Core/Binder.h"
#include "Platform/Core/GameObject.h"

SNIPER_COMPONENT_NAMED(Platform::ActiveSwitch, "ActiveSwitch");

namespace Platform {

void ActiveSwitch::Bind(Binder& binder) {
    binder.Operation("Show", this, &ActiveSwitch::Show)
        .Operation("Hide", this, &ActiveSwitch::Hide)
        .Operation("Toggle", this, &ActiveSwitch::Toggle)
        .Operation("SetActive", this, &ActiveSwitch::SetActive);
}

void ActiveSwitch::Show() { gameObject().SetActive(true); }
void ActiveSwitch::Hide() { gameObject().SetActive(false); }
void ActiveSwitch::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }
void ActiveSwitch::SetActive(bool active) { gameObject().SetActive(active); }

} // namespace Platform

#include "App/Demo/DemoInput.h"

#include "Platform/Core/VirtualInput.h"

namespace App {

SNIPER_COMPONENT(DemoInput);

void DemoInput::Bind(Platform::Binder& binder) {
    binder("button", button)("held", held)("presses", presses)("releases", releases)("heldFrames", heldFrames);
}

void DemoInput::Update() {
    const Platform::VirtualInput& input = Platform::VirtualInput::Current();
    held = input.GetButton(button);
    if (held) ++heldFrames;
    if (input.GetButtonDown(button)) ++presses;
    if (input.GetButtonUp(button)) ++releases;
}

} // namespace App

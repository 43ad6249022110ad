#include "Platform/Core/VirtualInput.h"

#include "Platform/Core/Engine.h"

namespace Platform {

VirtualInput& VirtualInput::Current() { return Engine::Current().input; }

void VirtualInput::SetButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    Button& button = it->second;
    if (held && !button.held) button.pressedSinceFrame = true;
    if (!held && button.held) button.releasedSinceFrame = true;
    button.held = held;
}

bool VirtualInput::GetButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && (it->second.heldInFrame || it->second.down);
}
bool VirtualInput::GetButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}
bool VirtualInput::GetButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) axes_.emplace(std::string(name), value);
    else it->second = value;
}

float VirtualInput::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::BeginFrame() {
    // A press and release between two frames still shows as one frame's press.
    for (auto& [name, button] : buttons_) {
        button.down = button.pressedSinceFrame;
        button.up = button.releasedSinceFrame && !button.held;
        button.heldInFrame = button.held;
        button.pressedSinceFrame = button.releasedSinceFrame = false;
    }
}

void VirtualInput::Clear() {
    buttons_.clear();
    axes_.clear();
}

} // namespace Platform

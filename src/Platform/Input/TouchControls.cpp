#include "Platform/Input/TouchControls.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/VirtualInput.h"

namespace Platform {

namespace {
constexpr std::string_view buttonNames[] = {
    "Left", "Right", "Forward", "Back", "Fire", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint",
    "Lean Left", "Lean Right", "Use", "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight",
    "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause",
    "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade", "Select Weapon 1", "Select Weapon 2",
    "Select Weapon 3", "Select Weapon 4", "Select Weapon 5", "Select Weapon 6", "Select Weapon 7",
    "Select Weapon 8", "Select Weapon 9", "Select Weapon 0", "Scope", "Accelerate", "Brake", "Steer Left",
    "Steer Right"};
constexpr std::string_view axisNames[] = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y", "Mouse X", "Mouse Y",
    "Xbox R Trigger", "Xbox Dpad X", "Xbox Dpad Y", "Mouse Scroll Wheel", "Mouse Look X", "Mouse Look Y"};

VirtualInput& Input() { return VirtualInput::Current(); }
} // namespace

TouchControls& TouchControls::Current() { return Engine::Current().System<TouchControls>(); }

bool TouchControls::GetButton(std::string_view name) { return Input().GetButton(name); }
bool TouchControls::GetButtonDown(std::string_view name) { return Input().GetButtonDown(name); }
bool TouchControls::GetButtonUp(std::string_view name) { return Input().GetButtonUp(name); }
float TouchControls::GetAxis(std::string_view name) { return Input().GetAxis(name); }
float TouchControls::GetAxisRaw(std::string_view name) { return Input().GetAxis(name); }

bool TouchControls::TakeBackKey() {
    TouchControls& controls = Current();
    if (!BackKeyDown() || controls.backKeyTaken_) return false;
    controls.backKeyTaken_ = true;
    return true;
}

std::span<const std::string_view> TouchControls::ButtonNames() { return buttonNames; }
std::span<const std::string_view> TouchControls::AxisNames() { return axisNames; }

void TouchControls::Hold(std::string_view button) {
    auto it = holders_.find(button);
    if (it == holders_.end()) it = holders_.emplace(std::string(button), 0).first;
    if (++it->second == 1) Input().SetButton(button, true);
}

void TouchControls::Release(std::string_view button) {
    auto it = holders_.find(button);
    if (it == holders_.end() || it->second == 0) return;
    if (--it->second == 0) Input().SetButton(button, false);
}

void TouchControls::SetAxis(std::string_view axis, float value) { Input().SetAxis(axis, value); }

void TouchControls::AddAxisMovement(std::string_view axis, float amount) {
    auto it = movement_.find(axis);
    if (it == movement_.end()) movement_.emplace(std::string(axis), amount);
    else it->second += amount;
}

void TouchControls::BeginFrame() {
    backKeyTaken_ = false;
    for (auto it = movement_.begin(); it != movement_.end();) {
        Input().SetAxis(it->first, it->second);
        // An axis that has just read 0 has nothing more to say.
        if (it->second == 0) it = movement_.erase(it);
        else (it++)->second = 0;
    }
}

void TouchControls::BindKey(std::string_view key, std::string_view button) {
    auto it = keys_.find(key);
    if (it == keys_.end()) keys_.emplace(std::string(key), std::string(button));
    else it->second = button;
}

void TouchControls::KeyChanged(std::string_view key, bool down) {
    auto held = keysDown_.find(key);
    if (down) {
        if (held == keysDown_.end()) ++keyPresses_;
        auto bound = keys_.find(key);
        if (held != keysDown_.end() || bound == keys_.end()) return;
        keysDown_.emplace(std::string(key), bound->second);
        Hold(bound->second);
    } else if (held != keysDown_.end()) {
        // The button the key took when it went down, even if it was bound anew since.
        Release(held->second);
        keysDown_.erase(held);
    }
}

} // namespace Platform

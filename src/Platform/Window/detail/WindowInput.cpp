#include "Platform/Window/detail/WindowInput.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/ScreenElement.h"

namespace Platform::detail {
namespace {

constexpr std::string_view wheelAxis = "Mouse Scroll Wheel";
/// A trigger past this share of its travel holds "Fire"; it lets go below the lower mark.
constexpr float triggerPress = 0.5f, triggerRelease = 0.35f;
constexpr float stickDeadZone = 0.15f;

// Mouse pointers are negative and fingers count up from 0, so the two can't clash. The 0 for other
// buttons means no pointer, and MouseButton ignores it.
int PointerIdOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return -1;
    case SDL_BUTTON_RIGHT: return -2;
    case SDL_BUTTON_MIDDLE: return -3;
    default: return 0;
    }
}

// Sint16 goes down to -32768, which would come out slightly below -1, hence the limit. What passes
// the dead zone isn't rescaled: 4915 gives 0, 4916 gives about 0.15.
float Stick(Sint16 value) {
    const float share = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    return std::abs(share) < stickDeadZone ? 0.0f : share;
}

/// A pointer pressed here would land on no interface element: the drag turns the view instead.
bool OnEmptyScreen(Vector2 point) { return InterfaceInput::Current().Raycast(point) == nullptr; }

} // namespace

// Has to run while SDL is still up, as the controllers are closed through it.
WindowInput::~WindowInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Scales first and flips after, because Screen::height() is in pixels: with a scale of 2 and a
// height of 1440, window y 100 becomes 1440 - 200 = 1240.
Vector2 WindowInput::ScreenPoint(int x, int y) const {
    const float px = static_cast<float>(x) * pixelScale_.x, py = static_cast<float>(y) * pixelScale_.y;
    return {px, static_cast<float>(Screen::height()) - py};
}

void WindowInput::Look(Vector2 pixels) {
    AddAxisMovement("Mouse X", pixels.x * lookPerPixel);
    AddAxisMovement("Mouse Y", pixels.y * lookPerPixel);
}

void WindowInput::Hold(const std::string& button, bool down) {
    TouchControls& controls = TouchControls::Current();
    if (down && buttonsHeld_.insert(button).second) {
        if (observer_) observer_->ButtonHeld(button, true);
        controls.Hold(button);
    }
    if (!down && buttonsHeld_.erase(button)) {
        if (observer_) observer_->ButtonHeld(button, false);
        controls.Release(button);
    }
}

void WindowInput::MouseButton(const SDL_MouseButtonEvent& button, bool down) {
    if (button.which == SDL_TOUCH_MOUSEID) return;  // touches come as finger events
    if (captured_) {
        // The pointer is held for the mouse look: the left button fires, the right one scopes.
        if (button.button == SDL_BUTTON_LEFT) Hold("Fire", down);
        else if (button.button == SDL_BUTTON_RIGHT) Hold(std::string(TouchControls::scopeButton), down);
        return;
    }
    const int id = PointerIdOf(button.button);
    if (id == 0) return;
    const Vector2 point = ScreenPoint(button.x, button.y);
    if (down) {
        if (id == -1) lookingWithMouse_ = OnEmptyScreen(point);
        mouseButtonsDown_.insert(id);
        PointerDown(point, id);
    } else {
        if (id == -1) lookingWithMouse_ = false;
        if (mouseButtonsDown_.erase(id)) PointerUp(point, id);
    }
}

void WindowInput::MouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    if (captured_) {
        AddAxisMovement(TouchControls::mouseLookX, static_cast<float>(motion.xrel));
        AddAxisMovement(TouchControls::mouseLookY, -static_cast<float>(motion.yrel));
        return;
    }
    const Vector2 point = ScreenPoint(motion.x, motion.y);
    if (mouseButtonsDown_.empty()) PointerMove(point, -1);  // hovering
    for (int id : mouseButtonsDown_) PointerMove(point, id);
    if (lookingWithMouse_ || mouseButtonsDown_.contains(-2))
        Look({static_cast<float>(motion.xrel) * pixelScale_.x, -static_cast<float>(motion.yrel) * pixelScale_.y});
}

void WindowInput::NudgeZoomSlider(float steps) {
    // The scene's zoom slider, when it has one, moves as a drag on it would move it.
    const DriverHooks& hooks = DriverHooks::Current();
    const DriverHooks::ZoomSlider* slider = hooks.zoomSlider();
    if (!slider || !slider->travelPixels) return;
    const float pixels = steps * zoomPerWheelStep * slider->travelPixels();
    if (observer_) observer_->ZoomDragged(pixels);
    hooks.DragZoomSlider(pixels);
}

void WindowInput::Wheel(const SDL_MouseWheelEvent& wheel) {
    float steps = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    if (steps == 0) return;
    AddAxisMovement(wheelAxis, steps);
    NudgeZoomSlider(steps);
}

void WindowInput::Finger(const SDL_TouchFingerEvent& finger) {
    const Vector2 point{finger.x * static_cast<float>(Screen::width()),
                        (1 - finger.y) * static_cast<float>(Screen::height())};
    if (finger.type == SDL_FINGERDOWN) {
        // The lowest number no finger down holds.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& held) { return held.second == id; })) ++id;
        fingers_[finger.fingerId] = id;
        if (OnEmptyScreen(point)) lookingFingers_.insert(id);
        PointerDown(point, id);
        return;
    }
    const auto it = fingers_.find(finger.fingerId);
    if (it == fingers_.end()) return;
    const int id = it->second;
    if (finger.type == SDL_FINGERMOTION) {
        PointerMove(point, id);
        if (lookingFingers_.contains(id))
            Look({finger.dx * static_cast<float>(Screen::width()), -finger.dy * static_cast<float>(Screen::height())});
    } else {
        PointerUp(point, id);
        lookingFingers_.erase(id);
        fingers_.erase(it);
    }
}

WindowInput::Action WindowInput::Key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return Action::None;
    const bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.sym == SDLK_F11) return down ? Action::ToggleFullscreen : Action::None;
    if (key.keysym.sym == SDLK_F1) return down ? Action::ToggleHelp : Action::None;
    // SDL's key names are the kit's: "Escape", "Space", "R".
    const std::string name = SDL_GetKeyName(key.keysym.sym);
    if (name.empty()) return Action::None;
    if (down) keysDown_.insert(name);
    else keysDown_.erase(name);
    KeyChanged(name, down);
    return Action::None;
}

// Takes a device index, while ControllerRemoved and the map go by instance id: SDL puts the index
// in its added event and the id in its removed event.
void WindowInput::ControllerAdded(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(index))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
}

void WindowInput::ControllerRemoved(SDL_JoystickID id) {
    const auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

void WindowInput::ControllerAxis(const SDL_ControllerAxisEvent& axis) {
    switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const float share = std::max(0.0f, static_cast<float>(axis.value) / 32767.0f);
        SetAxis("Xbox R Trigger", share);
        if (share >= triggerPress) Hold("Fire", true);
        else if (share <= triggerRelease) Hold("Fire", false);
        break;
    }
    case SDL_CONTROLLER_AXIS_LEFTX: SetAxis("Joystick Move X", Stick(axis.value)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: SetAxis("Joystick Move Y", -Stick(axis.value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: SetAxis("Joystick Look X", Stick(axis.value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: SetAxis("Joystick Look Y", -Stick(axis.value)); break;
    default: break;
    }
}

void WindowInput::ControllerButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_A: Hold("Fire", down); break;
    case SDL_CONTROLLER_BUTTON_B: Hold("Back", down); break;
    case SDL_CONTROLLER_BUTTON_X: Hold("Reload", down); break;
    case SDL_CONTROLLER_BUTTON_START: Hold("Pause", down); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Hold("Select Previous Weapon", down); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: Hold("Select Next Weapon", down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: SetAxis("Xbox Dpad X", down ? -1.0f : 0.0f); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: SetAxis("Xbox Dpad X", down ? 1.0f : 0.0f); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: SetAxis("Xbox Dpad Y", down ? 1.0f : 0.0f); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: SetAxis("Xbox Dpad Y", down ? -1.0f : 0.0f); break;
    default: break;
    }
}

bool WindowInput::SetCaptured(bool captured) {
    if (captured == captured_) return false;
    LetGoOfEverything();  // nothing held carries over between the two ways of reading the mouse
    captured_ = captured;
    return true;
}

void WindowInput::LetGoOfEverything() {
    if (observer_) observer_->PointersCancelled();
    InterfaceInput::Current().CancelAll();
    mouseButtonsDown_.clear();
    lookingWithMouse_ = false;
    fingers_.clear();
    lookingFingers_.clear();
    TouchControls& controls = TouchControls::Current();
    for (const std::string& key : keysDown_) KeyChanged(key, false);
    keysDown_.clear();
    for (const std::string& button : buttonsHeld_) {
        if (observer_) observer_->ButtonHeld(button, false);
        controls.Release(button);
    }
    buttonsHeld_.clear();
}

void WindowInput::PointerDown(Vector2 point, int id) {
    if (observer_) observer_->PointerDown(point, id);
    InterfaceInput::Current().PointerDown(point, id);
}

void WindowInput::PointerMove(Vector2 point, int id) {
    if (observer_) observer_->PointerMove(point, id);
    InterfaceInput::Current().PointerMove(point, id);
}

void WindowInput::PointerUp(Vector2 point, int id) {
    if (observer_) observer_->PointerUp(point, id);
    InterfaceInput::Current().PointerUp(point, id);
}

void WindowInput::AddAxisMovement(std::string_view axis, float amount) {
    if (observer_) observer_->AxisMoved(axis, amount);
    TouchControls::Current().AddAxisMovement(axis, amount);
}

void WindowInput::SetAxis(std::string_view axis, float value) {
    if (observer_) observer_->AxisSet(axis, value);
    TouchControls::Current().SetAxis(axis, value);
}

void WindowInput::KeyChanged(const std::string& key, bool down) {
    if (observer_) observer_->KeyChanged(key, down);
    TouchControls::Current().KeyChanged(key, down);
}

WindowInput::Action WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return Action::Close;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGoOfEverything();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Action::Resized;
        return Action::None;
    case SDL_MOUSEBUTTONDOWN: MouseButton(event.button, true); return Action::None;
    case SDL_MOUSEBUTTONUP: MouseButton(event.button, false); return Action::None;
    case SDL_MOUSEMOTION: MouseMotion(event.motion); return Action::None;
    case SDL_MOUSEWHEEL: Wheel(event.wheel); return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: Finger(event.tfinger); return Action::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(event.key);
    case SDL_CONTROLLERDEVICEADDED: ControllerAdded(event.cdevice.which); return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(event.cdevice.which); return Action::None;
    case SDL_CONTROLLERAXISMOTION: ControllerAxis(event.caxis); return Action::None;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: ControllerButton(event.cbutton); return Action::None;
    default: return Action::None;
    }
}

} // namespace Platform::detail

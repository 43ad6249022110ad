#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "Platform/Core/Math.h"
#include "Platform/Window/InputObserver.h"

namespace Platform::detail {

/// Turns the window's events into the engine's input: mouse buttons and touches into interface
/// pointers (screen y counted up from the bottom), look movement, the wheel, keys and gamepads
/// into the touch-controls kit's named inputs.
class WindowInput {
public:
    enum class Action { None, Close, ToggleFullscreen, ToggleHelp, Resized };

    ~WindowInput();
    /// drawable / window size: mouse positions come in window units, the screen counts pixels.
    void SetPixelScale(Vector2 scale) { pixelScale_ = scale; }
    Action Handle(const SDL_Event& event);
    /// Focus lost: pointers come up over nothing, keys and gamepad buttons are let go.
    void LetGoOfEverything();
    /// The pointer held by the window for the mouse look (relative motion, no pointer events);
    /// returns whether it changed.
    bool SetCaptured(bool captured);
    bool captured() const { return captured_; }
    /// Told of every input handed to the engine (a recording); nullptr for none.
    void SetObserver(InputObserver* observer) { observer_ = observer; }

    /// Look axis units per pixel of mouse movement: the same as a look pad of sensitivity 1.
    static constexpr float lookPerPixel = 1.0f;
    /// Share of the zoom slider's travel that one wheel step moves.
    static constexpr float zoomPerWheelStep = 0.1f;

private:
    Vector2 ScreenPoint(int x, int y) const;
    void MouseButton(const SDL_MouseButtonEvent& button, bool down);
    void MouseMotion(const SDL_MouseMotionEvent& motion);
    void Wheel(const SDL_MouseWheelEvent& wheel);
    void Finger(const SDL_TouchFingerEvent& finger);
    Action Key(const SDL_KeyboardEvent& key);
    void ControllerAdded(int index);
    void ControllerRemoved(SDL_JoystickID id);
    void ControllerAxis(const SDL_ControllerAxisEvent& axis);
    void ControllerButton(const SDL_ControllerButtonEvent& button);
    void Look(Vector2 pixels);
    void Hold(const std::string& button, bool down);
    void NudgeZoomSlider(float steps);
    // The engine's side of the input, each also told to the observer.
    void PointerDown(Vector2 point, int id);
    void PointerMove(Vector2 point, int id);
    void PointerUp(Vector2 point, int id);
    void AddAxisMovement(std::string_view axis, float amount);
    void SetAxis(std::string_view axis, float value);
    void KeyChanged(const std::string& key, bool down);

    Vector2 pixelScale_{1, 1};
    std::set<int> mouseButtonsDown_;   // engine pointer ids
    bool lookingWithMouse_ = false;    // the left button went down on empty screen
    bool captured_ = false;            // the pointer is held for the mouse look
    std::map<SDL_FingerID, int> fingers_;       // SDL's finger -> pointer id 0, 1, ...
    std::set<int> lookingFingers_;
    std::set<std::string> keysDown_;
    std::set<std::string> buttonsHeld_;  // by the gamepad
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    InputObserver* observer_ = nullptr;
};

} // namespace Platform::detail

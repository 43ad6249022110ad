#pragma once
#include <string_view>

#include "Platform/Core/Math.h"

namespace Platform {

/// Told of every input the window hands the engine, in the order it hands it over and after it
/// has turned the desktop's events into the engine's terms: interface pointers (pixels from the
/// bottom-left corner), the touch-controls kit's buttons, axes and keys, and the zoom slider's drag.
/// Fed the same calls in the same frames, the engine plays the same session (a recording does so).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void PointerDown(Vector2 position, int pointerId) = 0;
    virtual void PointerMove(Vector2 position, int pointerId) = 0;
    virtual void PointerUp(Vector2 position, int pointerId) = 0;
    /// Every pressed pointer comes up over nothing.
    virtual void PointersCancelled() = 0;
    virtual void ButtonHeld(std::string_view button, bool held) = 0;
    virtual void KeyChanged(std::string_view key, bool down) = 0;
    virtual void AxisMoved(std::string_view axis, float amount) = 0;
    virtual void AxisSet(std::string_view axis, float value) = 0;
    /// The zoom slider dragged by that many pixels (the mouse wheel).
    virtual void ZoomDragged(float pixels) = 0;
};

} // namespace Platform

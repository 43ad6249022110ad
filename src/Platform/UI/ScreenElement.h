#pragma once
#include "Platform/Core/Math.h"

namespace Platform {

/// An interface component that knows its rectangle on the screen (pixels from the bottom-left
/// corner). Tools that press an element (the script driver, tests) press at its centre; an element
/// without one is pressed at the centre of the screen.
class ScreenElement {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
        bool Contains(Vector2 point) const {
            return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
        }
    };

    virtual ~ScreenElement() = default;
    virtual Rect ScreenRect() const = 0;
};

} // namespace Platform

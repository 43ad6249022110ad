#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/ScreenElement.h"

namespace Platform {

class Canvas;

/// Where an interface element lies, beside its object's Transform: a rectangle placed relative to
/// its parent's rectangle (the nearest object above with a RectTransform, or the canvas, which
/// covers the screen). Sizes and positions are in canvas units; the canvas maps them to pixels.
///
/// The anchors are fractions of the parent's rectangle (0,0 its bottom-left corner, 1,1 its
/// top-right): with both at the same point the element keeps its size, with anchors apart its
/// edges follow the parent's (sizeDelta is then what it adds to the anchored span). The pivot is
/// a fraction of the element's own rectangle: the point that sits at anchoredPosition from the
/// anchors, and the point it scales about. The x and y scale of the object's Transform apply
/// (to the element and everything inside it); rotation is not supported.
class RectTransform final : public Component, public ScreenElement {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition{0, 0};
    /// Size beyond the span between the anchors; with the anchors together, simply the size.
    Vector2 sizeDelta{100, 100};

    void Bind(Binder& binder) override;

    /// Its rectangle in its own units, with the pivot at the origin.
    Rect rect() const;
    /// Its rectangle in canvas units, from the canvas's bottom-left corner.
    Rect CanvasRect() const;
    /// Its rectangle on the screen, in pixels from the bottom-left corner.
    Rect ScreenRect() const override;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    /// A screen point in its own units, with the pivot at the origin (as rect() measures).
    Vector2 ScreenPointToLocal(Vector2 screenPoint) const;

    /// The canvas it lies on: the nearest enabled one on its object or above, or nullptr.
    Canvas* canvas() const;
    /// Screen pixels per canvas unit (1 when it lies on no canvas: its units are pixels).
    float PixelsPerUnit() const;
    /// Moves it, through anchoredPosition, by that much in canvas units.
    void TranslateOnCanvas(Vector2 canvasUnits);

private:
    friend class InterfaceInput;  // lays out whole branches top-down while it looks for hits
    /// How local units map onto the canvas: canvas point = origin + scale * local point.
    struct Space {
        Vector2 origin{0, 0};
        Vector2 scale{1, 1};
    };
    /// A rectangle in local units, with the mapping of those units.
    struct Frame {
        Rect rect;
        Space space;
    };
    Frame OwnFrame() const;
    /// Its frame inside a parent frame (the parent known): the layout rule itself.
    Frame FrameWithin(const Frame& parent) const;
    Frame ParentFrame() const;
    static Frame CanvasFrame(const Canvas& canvas);
    static Rect OnCanvas(const Frame& frame);
};

} // namespace Platform

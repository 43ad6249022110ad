#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// The root of an interface screen drawn over the view. Its children lay themselves out in the
/// canvas's own units (see RectTransform); the canvas maps those to screen pixels, so that a layout
/// made for one resolution fits every screen. Canvases with a higher sorting order draw on top and
/// take the pointer first. A canvas inside another is part of it, unless it overrides the sorting.
class Canvas final : public Component {
public:
    enum class ScaleMode {
        /// One canvas unit is scaleFactor pixels, whatever the screen.
        ConstantPixelSize,
        /// The canvas keeps the reference resolution's proportions: it scales with the screen's
        /// width, its height, or a blend of the two (matchWidthOrHeight).
        ScaleWithScreenSize,
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The screen size the layout was made for, in canvas units.
    Vector2 referenceResolution{1280, 720};
    /// 0 scales with the width, 1 with the height, in between a blend (on a logarithmic scale).
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1;
    /// Drawing and pointer order among canvases: higher is on top.
    int sortingOrder = 0;
    /// A canvas inside another uses its own sortingOrder instead of its parent's.
    bool overrideSorting = false;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// No enabled canvas above it.
    bool isRootCanvas() const;
    /// The outermost enabled canvas of this one's branch (itself when it is a root).
    const Canvas& rootCanvas() const;
    /// Screen pixels per canvas unit (the root canvas's).
    float PixelsPerUnit() const;
    /// The screen's size in canvas units (the root canvas's).
    Vector2 size() const;
    /// The sorting order its graphics draw with.
    int EffectiveSortingOrder() const;

    /// Pixels per unit for a screen of that size (the rule of uiScaleMode).
    float PixelsPerUnitFor(Vector2 screenSize) const;

private:
    const Canvas* ParentCanvas() const;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Canvas::ScaleMode, {"ConstantPixelSize", Platform::Canvas::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", Platform::Canvas::ScaleMode::ScaleWithScreenSize});

#pragma once
#include <string>

#include "Platform/UI/Graphic.h"

namespace Platform {

/// A picture drawn in its rectangle, tinted by its colour; a filled image shows only a share of
/// itself (a health bar, a countdown ring).
class Image final : public Graphic {
public:
    enum class Type {
        /// The whole picture stretched over the rectangle.
        Simple,
        /// Corners kept, edges and middle stretched.
        Sliced,
        /// The picture repeated over the rectangle.
        Tiled,
        /// Only fillAmount of the picture, cut by fillMethod.
        Filled,
    };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// Picture name as the renderer knows it; empty draws a plain rectangle of the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// The edge or corner the fill starts from (0: left, bottom or bottom-left, counting round).
    int fillOrigin = 0;
    /// Share shown, 0..1.
    float fillAmount = 1;
    bool fillClockwise = true;
    /// Keeps the picture's proportions inside the rectangle.
    bool preserveAspect = false;

    void Bind(Binder& binder) override;
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    /// The picture the renderer draws: the button's picture for its state when it swaps pictures,
    /// else sprite.
    const std::string& DrawSprite() const;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Image::Type, {"Simple", Platform::Image::Type::Simple},
                  {"Sliced", Platform::Image::Type::Sliced}, {"Tiled", Platform::Image::Type::Tiled},
                  {"Filled", Platform::Image::Type::Filled});
SNIPER_ENUM_NAMES(Platform::Image::FillMethod, {"Horizontal", Platform::Image::FillMethod::Horizontal},
                  {"Vertical", Platform::Image::FillMethod::Vertical},
                  {"Radial90", Platform::Image::FillMethod::Radial90},
                  {"Radial180", Platform::Image::FillMethod::Radial180},
                  {"Radial360", Platform::Image::FillMethod::Radial360});

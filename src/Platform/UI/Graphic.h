#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class Selectable;

/// Something the interface draws on its rectangle (an image, a text): a colour whose alpha is its
/// opacity, and whether it catches the pointer. Base of Image and Text.
class Graphic : public Component {
public:
    ~Graphic() override = 0;

    Color color{1, 1, 1, 1};
    /// Catches the pointer over its rectangle (and so hides what lies below it).
    bool raycastTarget = true;

    void Bind(Binder& binder) override;

    float alpha() const { return color.a; }
    /// Opacity, clamped to 0..1; the other channels are kept.
    void SetAlpha(float alpha);

    /// The colour the renderer draws: color, times the tint of the button or slider that uses it as
    /// its target, with the opacity of the canvas groups above multiplied in.
    Color DrawColor() const;
    /// The button or slider whose state tints this graphic, or nullptr.
    Selectable* tintedBy() const;

private:
    friend class Selectable;
    Ref<Selectable> tintedBy_;
};

} // namespace Platform

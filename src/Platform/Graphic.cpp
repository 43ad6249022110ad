/*
 * Binds a graphic's fields and works out the colour it is drawn with, from its own colour, tint
 * and canvas groups.
 */
#include "Platform/Graphic.h"

#include "Platform/CanvasGroup.h"
#include "Platform/Selectable.h"

namespace Platform {

Graphic::~Graphic() = default;

void Graphic::Bind(Binder& binder) { binder("color", color)("raycastTarget", raycastTarget); }

Selectable* Graphic::tintedBy() const { return tintedBy_.Get(); }

void Graphic::SetAlpha(float alpha) { color.a = Mathf::Clamp01(alpha); }

Color Graphic::DrawColor() const {
    // Works on a copy, so tint and group opacity never build up in color from one draw to the
    // next.
    Color drawn = color;
    if (const Selectable* selectable = tintedBy()) {
        const Color tint = selectable->CurrentTint();
        drawn = {drawn.r * tint.r, drawn.g * tint.g, drawn.b * tint.b, drawn.a * tint.a};
    }
    drawn.a *= CanvasGroup::AlphaAt(gameObject());
    return drawn;
}

} // namespace Platform

#include "Platform/UI/Graphic.h"

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Selectable.h"

namespace Platform {

Graphic::~Graphic() = default;

void Graphic::Bind(Binder& binder) { binder("color", color)("raycastTarget", raycastTarget); }

Selectable* Graphic::tintedBy() const { return tintedBy_.Get(); }

void Graphic::SetAlpha(float alpha) { color.a = Mathf::Clamp01(alpha); }

Color Graphic::DrawColor() const {
    Color drawn = color;
    if (const Selectable* selectable = tintedBy()) {
        const Color tint = selectable->CurrentTint();
        drawn = {drawn.r * tint.r, drawn.g * tint.g, drawn.b * tint.b, drawn.a * tint.a};
    }
    drawn.a *= CanvasGroup::AlphaAt(gameObject());
    return drawn;
}

} // namespace Platform

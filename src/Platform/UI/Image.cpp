#include "Platform/UI/Image.h"

#include "Platform/UI/Selectable.h"

namespace Platform {

SNIPER_COMPONENT(Image);

void Image::Bind(Binder& binder) {
    binder("sprite", sprite, AssetKind::Picture)("type", type)("fillMethod", fillMethod)("fillOrigin", fillOrigin, Range{0, 3})(
        "fillAmount", fillAmount)("fillClockwise", fillClockwise)("preserveAspect", preserveAspect);
    Graphic::Bind(binder);
}

void Image::SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

const std::string& Image::DrawSprite() const {
    if (const Selectable* selectable = tintedBy())
        if (const std::string* swapped = selectable->CurrentSprite(); swapped && !swapped->empty()) return *swapped;
    return sprite;
}

} // namespace Platform

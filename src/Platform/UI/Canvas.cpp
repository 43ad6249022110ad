#include "Platform/UI/Canvas.h"

#include <cmath>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/InterfaceInput.h"

namespace Platform {

SNIPER_COMPONENT(Canvas);

void Canvas::Bind(Binder& binder) {
    binder("uiScaleMode", uiScaleMode)("referenceResolution", referenceResolution)(
        "matchWidthOrHeight", matchWidthOrHeight)("scaleFactor", scaleFactor)("sortingOrder", sortingOrder)(
        "overrideSorting", overrideSorting);
}

void Canvas::OnEnable() { InterfaceInput::Current().AddCanvas(*this); }
void Canvas::OnDisable() { InterfaceInput::Current().RemoveCanvas(*this); }

const Canvas* Canvas::ParentCanvas() const {
    for (const GameObject* at = gameObject().ParentObject(); at; at = at->ParentObject())
        if (const Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) root = parent;
    return *root;
}

float Canvas::PixelsPerUnitFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending on a log scale keeps the scale of a screen twice as wide and half as high at 1 for 0.5.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

float Canvas::PixelsPerUnit() const {
    const Canvas& root = rootCanvas();
    return root.PixelsPerUnitFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vector2 Canvas::size() const {
    return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} / PixelsPerUnit();
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* canvas = this;
    while (!canvas->overrideSorting) {
        const Canvas* parent = canvas->ParentCanvas();
        if (!parent) break;
        canvas = parent;
    }
    return canvas->sortingOrder;
}

} // namespace Platform

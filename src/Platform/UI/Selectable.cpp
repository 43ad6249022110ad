#include "Platform/UI/Selectable.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"

namespace Platform {

Selectable::~Selectable() = default;

void Selectable::ColorBlock::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("normalColor", normalColor)("highlightedColor", highlightedColor)("pressedColor", pressedColor)(
        "disabledColor", disabledColor)("colorMultiplier", colorMultiplier)("fadeDuration", fadeDuration);
}

void Selectable::SpriteState::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("highlightedSprite", highlightedSprite, AssetKind::Picture)("pressedSprite", pressedSprite, AssetKind::Picture)(
        "disabledSprite", disabledSprite, AssetKind::Picture);
}

void Selectable::Bind(Binder& binder) {
    binder("interactable", interactable)("transition", transition)("colors", colors)("spriteState", spriteState)(
        "targetGraphic", targetGraphic);
}

void Selectable::Awake() { SetTargetGraphic(targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>()); }

void Selectable::OnDisable() {
    pressed_ = false;
    highlighted_ = false;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic.Get(); old && old->tintedBy_ == this) old->tintedBy_.Reset();
    targetGraphic = graphic;
    if (graphic) graphic->tintedBy_ = this;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (highlighted_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint) return {};
    Color tint = colors.normalColor;
    switch (currentState()) {
        case State::Normal: break;
        case State::Highlighted: tint = colors.highlightedColor; break;
        case State::Pressed: tint = colors.pressedColor; break;
        case State::Disabled: tint = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    return {tint.r * m, tint.g * m, tint.b * m, tint.a * m};
}

const std::string* Selectable::CurrentSprite() const {
    if (transition != Transition::SpriteSwap) return nullptr;
    switch (currentState()) {
        case State::Normal: return nullptr;
        case State::Highlighted: return &spriteState.highlightedSprite;
        case State::Pressed: return &spriteState.pressedSprite;
        case State::Disabled: return &spriteState.disabledSprite;
    }
    return nullptr;
}

} // namespace Platform

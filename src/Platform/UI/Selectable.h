#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class Graphic;
class Image;

/// What buttons and sliders share: whether they respond (interactable, and the canvas groups
/// above agree), their state (normal, highlighted, pressed, disabled) and how that state shows on
/// their target graphic: a colour tint or a picture per state, which the renderer reads through
/// the graphic (Graphic::DrawColor, Image::DrawSprite). Without a target set in the scene, the
/// first graphic on the same object is the target.
class Selectable : public Component {
public:
    ~Selectable() override = 0;

    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// The tint of each state.
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        /// Brightens (above 1) or darkens every tint.
        float colorMultiplier = 1;
        /// Seconds the renderer takes to blend into a new state's tint.
        float fadeDuration = 0.1f;
        void Bind(FieldVisitor& visitor);
    };
    /// The picture of each state; empty keeps the image's own picture.
    struct SpriteState {
        std::string highlightedSprite;
        std::string pressedSprite;
        std::string disabledSprite;
        void Bind(FieldVisitor& visitor);
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    void Bind(Binder& binder) override;
    void Awake() override;
    void OnDisable() override;

    /// Its own flag and every canvas group above allow it.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    /// Makes graphic the one its state shows on.
    void SetTargetGraphic(Graphic* graphic);
    /// The target graphic when it is an image (a button's picture), else nullptr.
    Image* image() const;

    State currentState() const;
    /// The tint of the current state (white unless the transition is a colour tint).
    Color CurrentTint() const;
    /// The picture of the current state when the transition swaps pictures, else nullptr.
    const std::string* CurrentSprite() const;
    bool pressed() const { return pressed_; }
    /// The pointer rests over it (a mouse; touches never hover).
    void SetHighlighted(bool highlighted) { highlighted_ = highlighted; }

protected:
    void SetPressed(bool pressed) { pressed_ = pressed; }

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Selectable::Transition, {"None", Platform::Selectable::Transition::None},
                  {"ColorTint", Platform::Selectable::Transition::ColorTint},
                  {"SpriteSwap", Platform::Selectable::Transition::SpriteSwap});

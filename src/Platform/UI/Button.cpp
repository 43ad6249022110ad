#include "Platform/UI/Button.h"

#include <array>

#include "Platform/Core/GameObject.h"

namespace Platform {

SNIPER_COMPONENT(Button);

void Button::Bind(Binder& binder) {
    Selectable::Bind(binder);
    binder("onClick", onClick)("onPointerDown", onPointerDown)("onPointerUp", onPointerUp);
    binder.Operation("Press", this, &Button::Press);
}

void Button::Raise(const SceneEvent& event) {
    const std::array<Value, 1> self{gameObject().Id()};
    event.Invoke(self);
}

void Button::OnDisable() {
    Selectable::OnDisable();
    downTaken_ = false;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!Responds()) return;
    SetPressed(true);
    downTaken_ = true;
    lastPressed_ = &gameObject();
    Raise(onPointerDown);
}

void Button::OnPointerUp(PointerEventData&) {
    SetPressed(false);
    if (!downTaken_) return;
    downTaken_ = false;
    Raise(onPointerUp);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!Responds()) return;
    lastPressed_ = &gameObject();
    Raise(onClick);
}

} // namespace Platform

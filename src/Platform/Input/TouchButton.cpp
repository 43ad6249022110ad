#include "Platform/Input/TouchButton.h"

#include "Platform/Input/TouchControls.h"

namespace Platform {

SNIPER_COMPONENT(TouchButton);

void TouchButton::Bind(Binder& binder) { binder("buttonName", buttonName); }

void TouchButton::OnPointerDown(PointerEventData&) {
    if (fingers_++ > 0) return;
    heldName_ = buttonName;
    TouchControls::Current().Hold(heldName_);
}

void TouchButton::OnPointerUp(PointerEventData&) {
    if (fingers_ == 0) return;
    if (--fingers_ == 0) TouchControls::Current().Release(heldName_);
}

void TouchButton::OnDisable() { LetGo(); }

void TouchButton::LetGo() {
    if (fingers_ == 0) return;
    fingers_ = 0;
    TouchControls::Current().Release(heldName_);
}

} // namespace Platform

#include "App/Demo/DemoButton.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace App {

SNIPER_COMPONENT(DemoButton);

void DemoButton::Bind(Platform::Binder& binder) {
    binder("interactable", interactable)("rect", rect)("onClick", onClick)("pressed", pressed)("clicks", clicks);
}

// Follows the pointer even when interactable is false; only the click is filtered.
void DemoButton::OnPointerDown(Platform::PointerEventData&) { pressed = true; }
void DemoButton::OnPointerUp(Platform::PointerEventData&) { pressed = false; }

void DemoButton::OnPointerClick(Platform::PointerEventData&) {
    if (!interactable) return;
    ++clicks;
    Platform::Log::Write("DemoButton: " + gameObject().Path() + " clicked");
    // Runs last, so a wired call that reads clicks already sees this one.
    onClick.Invoke();
}

} // namespace App

#include "Weapons/TouchScriptNavy.h"

#include "Platform/Core/GameObject.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Weapons/DesktopLook.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"

SNIPER_COMPONENT(TouchScriptNavy);

void TouchScriptNavy::Bind(Platform::Binder& binder) {
    binder("ZoomedTouchDrag", ZoomedTouchDrag)("UnZoomedTouchDrag", UnZoomedTouchDrag)(
        "playerController", playerController)("smoothMouseLook", smoothMouseLook)("inputControl", inputControl)(
        "defaultZoomedTouchDrag", defaultZoomedTouchDrag)("sx", sx)("sy", sy)("rotationX", rotationX)(
        "rotationY", rotationY);
    binder.Operation("updateTouchDragWithSlider", this, &TouchScriptNavy::updateTouchDragWithSlider)
        .Operation("onDestroy", this, &TouchScriptNavy::onDestroy);
}

void TouchScriptNavy::Start() {
    if (!smoothMouseLook) smoothMouseLook = GetComponent<SmoothMouseLook>();
    if (!inputControl)
        if (Platform::GameObject* player = Platform::GameObject::FindWithTag("Player"))
            inputControl = player->GetComponent<InputControl>();
    Platform::FillFromRig(playerController, *this);
    VardoFPSTouchesHandler::onTouchBeginEvent.Add(this, &TouchScriptNavy::OnTouchBegin);
    VardoFPSTouchesHandler::onTouchMovEvent.Add(this, &TouchScriptNavy::OnTouchMove);
    VardoFPSTouchesHandler::onTouchEndEvent.Add(this, &TouchScriptNavy::OnTouchEnd);
    listening_ = true;
    // Kept apart because updateTouchDragWithSlider overwrites ZoomedTouchDrag. Blending from the
    // overwritten value would shrink it with each call.
    defaultZoomedTouchDrag = ZoomedTouchDrag;
}

void TouchScriptNavy::OnDestroy() { onDestroy(); }

void TouchScriptNavy::onDestroy() {
    // Can be called by name as well as from OnDestroy, so the flag makes a second call, or one
    // before Start, do nothing.
    if (!listening_) return;
    VardoFPSTouchesHandler::onTouchBeginEvent.Remove(this, &TouchScriptNavy::OnTouchBegin);
    VardoFPSTouchesHandler::onTouchMovEvent.Remove(this, &TouchScriptNavy::OnTouchMove);
    VardoFPSTouchesHandler::onTouchEndEvent.Remove(this, &TouchScriptNavy::OnTouchEnd);
    listening_ = false;
}

void TouchScriptNavy::OnTouchBegin(Platform::Vector2 touch) {
    onTouchBeginEvent.Raise(touch);
    sx = touch.x;
    sy = touch.y;
}

void TouchScriptNavy::OnTouchMove(Platform::Vector2 touch) {
    const Platform::Vector2 moved = touch - Platform::Vector2{sx, sy};
    onTouchMovEvent.Raise(touch);
    const float perDegree = Zoomed() ? ZoomedTouchDrag : UnZoomedTouchDrag;
    if (SmoothMouseLook* look = smoothMouseLook.Get(); look && perDegree != 0) {
        // The player's own look settings on top (1 and upright unless changed in the settings).
        const float sensitivity = DesktopLook::PlayerSensitivity(DesktopLook::CurrentZoom());
        look->rotationX += moved.x / perDegree * sensitivity;
        look->rotationY -= moved.y / perDegree * sensitivity * DesktopLook::VerticalSign();
    }
    sx = touch.x;
    sy = touch.y;
}

void TouchScriptNavy::OnTouchEnd(Platform::Vector2 touch) { onTouchEndEvent.Raise(touch); }

void TouchScriptNavy::updateTouchDragWithSlider(float sliderValue) {
    // With 5 unzoomed and 50 at full zoom, a slider value of 0.5 gives 27.5 pixels per degree.
    ZoomedTouchDrag = UnZoomedTouchDrag + (defaultZoomedTouchDrag - UnZoomedTouchDrag) * sliderValue;
}

bool TouchScriptNavy::Zoomed() const {
    const Platform::PlayerController* controller = playerController.Get();
    return controller && controller->zoomed;
}

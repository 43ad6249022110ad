#include "Weapons/WeaponBehaviourExtention.h"

#include "Gameplay/Levels/LevelHost.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Weapons/InputControl.h"
#include "Weapons/SliderController.h"
#include "Weapons/TouchScriptNavy.h"
#include "Weapons/WeaponBehavior.h"

using QuillCustomeSlider::SliderController;

SNIPER_COMPONENT(WeaponBehaviourExtention);

namespace {
constexpr const char* breathClip = "BreathEffect";
/// The chapter whose joystick stays as it is while zooming.
constexpr int joystickChapter = 1;
} // namespace

void WeaponBehaviourExtention::Bind(Platform::Binder& binder) {
    binder("zoomFOVUPGArr", zoomFOVUPGArr)("weaponBehaviorComponent", weaponBehaviorComponent)("playerObj", playerObj)(
        "playerController", playerController)("zoomScopeImage", zoomScopeImage)("touchScriptNavy", touchScriptNavy)(
        "zoomDiff", zoomDiff)("defaultZoom", defaultZoom)("isZoom", isZoom);
}

void WeaponBehaviourExtention::OnEnable() {
    reloading_ = Platform::ScopedConnection(
        WeaponBehavior::onReloadingWeapon,
        WeaponBehavior::onReloadingWeapon.Add(this, &WeaponBehaviourExtention::OnReloadingWeapon));
}

void WeaponBehaviourExtention::OnDisable() { reloading_.Reset(); }

void WeaponBehaviourExtention::Start() {
    SliderController::onSliderValueChange.Add(this, &WeaponBehaviourExtention::OnSliderValueChange);
    // OnDestroy reads this so that it removes the handler only if Start had added it.
    listening_ = true;
    if (!weaponBehaviorComponent) weaponBehaviorComponent = GetComponent<WeaponBehavior>();
    // The controller has to be looked up first, since playerObj falls back to the controller's
    // game object.
    Platform::FillFromRig(playerController, *this);
    if (!playerObj && playerController) playerObj = &playerController->gameObject();
    if (!touchScriptNavy) touchScriptNavy = Platform::FindInRig<TouchScriptNavy>(*this);

    WeaponBehavior* weapon = weaponBehaviorComponent.Get();
    const Platform::IronSights* sights = playerController ? playerController->ironSights.Get() : nullptr;
    if (!sights) sights = Platform::FindInRig<Platform::IronSights>(*this);
    if (!weapon || !sights) {
        Platform::Log::Write("WeaponBehaviourExtention: " + gameObject().Path() + " has no weapon or iron sights");
        return;
    }
    // With defaultFov 75 and zoomFOVUPGArr {20}, defaultZoom becomes 60, fullZoom 20 and zoomDiff
    // 40.
    defaultZoom = sights->defaultFov - 15;
    // Must precede the fullZoom line: an empty array falls back to zoomFOV, which then equals
    // defaultZoom and makes zoomDiff 0, so the slider no longer changes the field of view.
    weapon->zoomFOV = defaultZoom;
    const float fullZoom = zoomFOVUPGArr.empty() ? weapon->zoomFOV : zoomFOVUPGArr[0];
    zoomDiff = weapon->zoomFOV - fullZoom;
}

void WeaponBehaviourExtention::Update() {
    if (isZoom || !zoomScopeImage) {
        buttonScope_ = false;  // the slider's zoom owns the scope
        return;
    }
    const bool held = Zooming();
    if (held == buttonScope_) return;
    buttonScope_ = held;
    ShowScope(held);
}

void WeaponBehaviourExtention::OnDestroy() {
    if (listening_) SliderController::onSliderValueChange.Remove(this, &WeaponBehaviourExtention::OnSliderValueChange);
}

void WeaponBehaviourExtention::OnSliderValueChange(float sliderValue) {
    if (SessionManager::currentChapterNumber != joystickChapter) ShowJoystick(sliderValue == 0);
    if (sliderValue > 0) {
        // The slider can report many positive values during one zoom; isZoom lets the breathing
        // clip start only on the step up from zero.
        if (!isZoom) {
            isZoom = true;
            Breathe(true);
        }
        SetZooming(true);
        // With defaultZoom 60 and zoomDiff 40, a slider at 0.5 gives 40 and at 1 gives 20.
        if (WeaponBehavior* weapon = weaponBehaviorComponent.Get()) weapon->zoomFOV = defaultZoom - zoomDiff * sliderValue;
        if (TouchScriptNavy* drag = touchScriptNavy.Get()) drag->updateTouchDragWithSlider(sliderValue);
    } else {
        if (isZoom) {
            isZoom = false;
            Breathe(false);
        }
        SetZooming(false);
    }
    // Without an overlay the weapon camera is left alone too, or the gun would vanish with nothing
    // drawn in its place.
    if (zoomScopeImage) ShowScope(sliderValue > 0);
}

void WeaponBehaviourExtention::OnReloadingWeapon(bool startOrEnd) {
    if (!zoomScopeImage) return;  // nothing to swap
    // True marks the start of a reload and brings the gun back into view. At the end the scope
    // returns only if zooming_now is still set, so a slider pulled to 0 meanwhile leaves the gun
    // showing.
    if (startOrEnd) ShowScope(false);
    else if (Zooming()) ShowScope(true);
}

void WeaponBehaviourExtention::ShowJoystick(bool show) {
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    if (!hub) return;
    if (Platform::GameObject* joystick = hub->Joystick()) joystick->SetActive(show);
}

void WeaponBehaviourExtention::Breathe(bool on) {
    const TouchScriptNavy* drag = touchScriptNavy.Get();
    if (!drag || drag->transform().childCount() == 0) return;
    auto* clips = drag->transform().GetChild(0)->gameObject().GetComponent<Platform::Animation>();
    if (!clips) return;
    if (on) clips->Play(breathClip);
    else clips->Stop(breathClip);
}

// Tries the weapon's own input, then the drag-look's, then a component on the player object, and
// gives null if there is none. SetZooming and Zooming share this order so that they reach the same
// flag.
InputControl* WeaponBehaviourExtention::Input() const {
    if (const WeaponBehavior* weapon = weaponBehaviorComponent.Get(); weapon && weapon->InputComponent)
        return weapon->InputComponent.Get();
    if (const TouchScriptNavy* drag = touchScriptNavy.Get(); drag && drag->inputControl) return drag->inputControl.Get();
    const Platform::GameObject* player = playerObj.Get();
    return player ? player->GetComponent<InputControl>() : nullptr;
}

void WeaponBehaviourExtention::SetZooming(bool on) {
    if (InputControl* input = Input()) input->zooming_now = on;
}

bool WeaponBehaviourExtention::Zooming() const {
    const InputControl* input = Input();
    return input && input->zooming_now;
}

void WeaponBehaviourExtention::ShowScope(bool scope) {
    // The overlay and the weapon camera take turns: the scope hides the gun.
    if (Platform::GameObject* overlay = zoomScopeImage.Get()) overlay->SetActive(scope);
    if (Platform::PlayerController* controller = playerController.Get())
        if (Platform::GameObject* weaponCamera = controller->weaponCamera.Get()) weaponCamera->SetActive(!scope);
}

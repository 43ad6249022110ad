#include "Weapons/DesktopLook.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Weapons/SmoothMouseLook.h"

using Platform::TouchControls;

namespace {
constexpr std::string_view stickLookX = "Joystick Look X";
constexpr std::string_view stickLookY = "Joystick Look Y";
} // namespace

SNIPER_COMPONENT(DesktopLook);

float DesktopLook::DegreesPerPixel(float fieldOfView, float zoom, float sensitivity, float zoomedSensitivity) {
    const float blended = sensitivity + (zoomedSensitivity - sensitivity) * Platform::Mathf::Clamp(zoom, 0, 1);
    return degreesPerPixel * (fieldOfView / 60.0f) * blended;
}

float DesktopLook::PlayerSensitivity(float zoom) {
    const float sensitivity = Platform::Preferences::GetFloat(sensitivityKey, defaultSensitivity);
    const float zoomed = Platform::Preferences::GetFloat(zoomedSensitivityKey, defaultSensitivity);
    return sensitivity + (zoomed - sensitivity) * Platform::Mathf::Clamp(zoom, 0, 1);
}

float DesktopLook::VerticalSign() { return Platform::Preferences::GetInt(invertKey, 0) != 0 ? -1.0f : 1.0f; }

float DesktopLook::CurrentZoom() {
    const auto* slider = Platform::DriverHooks::Current().zoomSlider();
    return slider && slider->value ? slider->value() : 0.0f;
}

void DesktopLook::OnEnable() { TouchControls::Current().SetPointerCaptureWanted(true); }

void DesktopLook::OnDisable() { TouchControls::Current().SetPointerCaptureWanted(false); }

SmoothMouseLook* DesktopLook::Look() {
    // The look turns the rig's head, which carries the main camera.
    Platform::Camera* camera = Platform::Camera::main();
    return camera ? camera->gameObject().GetComponentInParent<SmoothMouseLook>(true) : nullptr;
}

void DesktopLook::Update() {
    if (TouchControls::GetButtonDown(TouchControls::scopeButton)) ToggleScope();
    const Platform::Vector2 movement = LookMovement();
    const float x = movement.x, y = movement.y;
    if (x == 0 && y == 0) return;
    SmoothMouseLook* look = Look();
    const Platform::Camera* camera = Platform::Camera::main();
    if (!look || !camera) return;
    // The two sensitivities are blended once here: DegreesPerPixel gets the blend for both ends.
    const float sensitivity = PlayerSensitivity(CurrentZoom());
    const float perPixel = DegreesPerPixel(camera->fieldOfView, 0, sensitivity, sensitivity);
    look->rotationX += x * perPixel;
    look->rotationY -= y * perPixel * VerticalSign();  // up looks up (positive pitch looks down)
}

Platform::Vector2 DesktopLook::LookMovement() {
    // A stick held over turns stickDegreesPerSecond of real time, which is that many degrees over
    // degreesPerPixel mouse pixels.
    const float stickPixels = stickDegreesPerSecond / degreesPerPixel * Platform::Time::unscaledDeltaTime();
    return {TouchControls::GetAxis(TouchControls::mouseLookX) + TouchControls::GetAxis(stickLookX) * stickPixels,
            TouchControls::GetAxis(TouchControls::mouseLookY) + TouchControls::GetAxis(stickLookY) * stickPixels};
}

void DesktopLook::ToggleScope() {
    // In to the rifle's full zoom, or back out to 1X, as a drag over the whole slider would.
    const Platform::DriverHooks& hooks = Platform::DriverHooks::Current();
    const auto* slider = hooks.zoomSlider();
    if (!slider || !slider->value || !slider->travelPixels) return;
    const float goal = slider->value() > 0 ? 0.0f : 1.0f;
    hooks.DragZoomSlider((goal - slider->value()) * slider->travelPixels() * 1.05f);
}

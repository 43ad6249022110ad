#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace Platform {
class PlayerController;
}
class InputControl;
class TouchScriptNavy;
class WeaponBehavior;

/// The zoom slider's companion on a weapon: turns the slider's value into the scope's field of view,
/// switches the scope overlay against the weapon camera (also around a reload), starts and stops the
/// breathing sway, and slows the drag-look as the zoom grows.
class WeaponBehaviourExtention final : public Platform::Component {
public:
    /// Field of view at full zoom; only element 0 is used.
    std::vector<float> zoomFOVUPGArr{20};
    /// The weapon on the same object.
    Platform::Ref<WeaponBehavior> weaponBehaviorComponent;
    /// The player object and its controller.
    Platform::Ref<Platform::GameObject> playerObj;
    Platform::Ref<Platform::PlayerController> playerController;
    /// Full-screen scope overlay.
    Platform::Ref<Platform::GameObject> zoomScopeImage;
    /// The drag-look; its object's first child carries the breathing clip "BreathEffect".
    Platform::Ref<TouchScriptNavy> touchScriptNavy;
    /// Field-of-view span of the slider, and the field of view just above zero zoom.
    float zoomDiff = 0;
    float defaultZoom = 0;
    bool isZoom = false;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// The zoom button held while the slider is at 0 narrows the view: it then shows the scope
    /// picture as a zoom by the slider does, and takes it away when let go.
    void Update() override;
    void OnDestroy() override;

    void OnSliderValueChange(float sliderValue);
    void OnReloadingWeapon(bool startOrEnd);

private:
    void ShowJoystick(bool show);
    void Breathe(bool on);
    InputControl* Input() const;
    void SetZooming(bool on);
    bool Zooming() const;
    void ShowScope(bool scope);

    bool listening_ = false;
    bool buttonScope_ = false;  // the scope shows for the held zoom button
    Platform::ScopedConnection reloading_;
};

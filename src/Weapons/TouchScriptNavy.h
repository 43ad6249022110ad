#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Weapons/VardoFPSTouchesHandler.h"

namespace Platform {
class PlayerController;
}
class InputControl;
class SmoothMouseLook;

/// The drag-look: turns finger drags on the drag area into yaw and pitch of the look, slower per
/// pixel while zoomed (and slower the further the zoom slider goes), and passes the drag on to the
/// look component.
class TouchScriptNavy final : public Platform::Component {
public:
    /// Pixels of drag per degree while zoomed, and while not.
    float ZoomedTouchDrag = 50;
    float UnZoomedTouchDrag = 5;
    Platform::Ref<Platform::PlayerController> playerController;
    /// The look component on the same object.
    Platform::Ref<SmoothMouseLook> smoothMouseLook;
    /// The input component of the object tagged "Player".
    Platform::Ref<InputControl> inputControl;

    static inline TouchDelegate onTouchBeginEvent;
    static inline TouchDelegate onTouchMovEvent;
    static inline TouchDelegate onTouchEndEvent;

    /// The scene's ZoomedTouchDrag, kept when the component starts: the drag at full zoom.
    float defaultZoomedTouchDrag = 0;
    /// Last touch position.
    float sx = 0;
    float sy = 0;
    /// Not used.
    float rotationX = 0;
    float rotationY = 0;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void OnDestroy() override;

    void OnTouchBegin(Platform::Vector2 touch);
    void OnTouchMove(Platform::Vector2 touch);
    void OnTouchEnd(Platform::Vector2 touch);
    /// Zoomed drag for a slider value: as fast as unzoomed at 0, defaultZoomedTouchDrag at 1.
    void updateTouchDragWithSlider(float sliderValue);
    void onDestroy();

private:
    bool Zoomed() const;
    bool listening_ = false;
};

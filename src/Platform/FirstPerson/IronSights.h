#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class Camera;
class PlayerController;

/// The kit's aiming component: eases the main camera's field of view to the current weapon's zoom
/// value while the player controller is zoomed and back to defaultFov when not, and holds the
/// reloading flag, the horizontal gun position and the roll, bob and offset values the game's
/// camera control reads.
class IronSights final : public Component {
public:
    /// Vertical field of view in degrees when not zoomed.
    float defaultFov = 60;
    /// How fast the field of view eases: the share of the remaining gap closed per second (times the
    /// frame step, at most all of it).
    float zoomSpeed = 10;
    /// A reload is under way (set and cleared by the game's weapon); it forbids zooming.
    bool reloading = false;
    /// Horizontal position of the gun in the weapon holder.
    float gunPositionX = 0;
    /// The camera whose field of view eases; the camera on this object or a parent, else the main camera.
    Ref<Camera> mainCamera;
    /// The player controller; found in the rig when empty.
    Ref<PlayerController> playerController;

    // ---- values the camera control reads (this kit does not animate them) ----
    /// Speeds at which the camera's roll returns to level, normally and under water.
    float rollReturnSpeed = 4;
    float swimRollReturnSpeed = 2;
    /// Roll per unit of sideways input when walking and when sprinting.
    float walkStrafeRoll = 1;
    float sprintStrafeRoll = 2;
    /// Roll per unit of the gun's side offset: normally, under water, and in bullet time.
    float lookRoll = 0.01f;
    float swimLookRoll = 0.01f;
    float bulletTimeLookRoll = 0.01f;
    /// Head-bob height (0: no bob) and the per-axis bob amounts.
    float bobHeight = 0;
    Vector3 bobAmounts{1, 1, 1};
    /// The weapon's sideways and upward offsets.
    float sideOffset = 0;
    float raiseOffset = 0;
    /// Landing dip fed by the camera control.
    float jumpDip = 0;

    void Bind(Binder& binder) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// The field of view the camera is easing to now.
    float TargetFov() const;

private:
    bool Zoomed() const;
};

} // namespace Platform

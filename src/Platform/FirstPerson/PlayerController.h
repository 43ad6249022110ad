#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/SceneEvent.h"

namespace Platform {

class FirstPersonInput;
class ImpactEffects;
class IronSights;
class PlayerWalker;
class WeaponList;

/// The player body of the first-person kit: hit points and death, invulnerability, the zoomed flag,
/// the hit-time stamp, the crosshair pictures, and the references the game's weapon and camera take
/// from it (walker, iron sights, weapon list, impact effects, weapon holder, weapon camera).
/// Kit references left empty in scene data are found in the player rig when the component wakes.
class PlayerController final : public Component {
public:
    /// Remaining hit points; the player dies when they reach 0.
    float hitPoints = 100;
    /// The full health: the health fill is hitPoints / maximumHitPoints.
    float maximumHitPoints = 100;
    /// Damage is ignored while set (bullet time sets it).
    bool invulnerable = false;
    /// Looking through the scope. With an input component on the rig it follows the zoom input every
    /// frame, unless a reload, a weapon switch, a hidden weapon or death forbids it; a reload clears it.
    bool zoomed = false;
    /// The rig is being reset: the game's input is read as nothing while set.
    bool restarting = false;
    /// The rig was taken out of its root object (read by the camera's smoothing).
    bool rigDetached = false;
    /// Game time of the player's last damaging hit on a target (StampHitTime); -1 before any.
    double lastHitTime = -1;

    /// The object of the camera that draws the weapon (hidden while the scope overlay shows).
    Ref<GameObject> weaponCamera;
    /// The object that holds the weapons and their audio sources.
    Ref<GameObject> weaponObj;
    /// The pivot the weapons turn about.
    Ref<GameObject> weaponPivot;
    /// Crosshair pictures: the normal one, and the one shown while the aim rests on a target.
    Ref<GameObject> crosshairNormal;
    Ref<GameObject> crosshairTarget;
    /// The crosshair shows the target picture.
    bool crosshairOnTarget = false;

    Ref<PlayerWalker> walker;
    Ref<IronSights> ironSights;
    Ref<WeaponList> weaponList;
    Ref<ImpactEffects> impactEffects;

    /// Raised on every damaging hit with the health fill (hit points over maximum, 0..1); 0 on death.
    static inline Event<float> onPlayerHit;
    /// Raised once when the player dies.
    static inline Event<> onPlayerDeath;
    /// Scene-wired calls made once when the player dies (after onPlayerDeath).
    SceneEvent onDie;

    void Bind(Binder& binder) override;
    void Awake() override;
    void Update() override;

    /// Takes damage unless invulnerable or dead: lowers hitPoints (not below 0), raises onPlayerHit,
    /// and dies at 0. Damage of 0 or less does nothing.
    void ApplyDamage(float damage);
    /// As ApplyDamage(damage); the attacker (may be nullptr) and the melee flag are for the callers'
    /// symmetry with other damage calls and change nothing here.
    void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack);
    /// Records the current game time as the player's last hit on a target.
    void StampHitTime();
    /// Shows the target crosshair picture (true) or the normal one (false).
    void UpdateCrosshair(bool onTarget);

    bool dead() const { return dead_; }
    /// Hit points over maximum, in [0, 1].
    float healthFill() const;
    /// The game's input component on the rig, or nullptr.
    FirstPersonInput* input() const;

private:
    bool ZoomAllowed() const;
    void Die();

    bool dead_ = false;
    Ref<Component> input_;  // the component that implements FirstPersonInput
};

} // namespace Platform

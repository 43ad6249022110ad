#pragma once

namespace Platform {

/// What the kit asks of a weapon on one of the weapon list's objects. The game's weapon component
/// implements it beside Component; the kit finds it on the weapon object.
class FirstPersonWeapon {
public:
    virtual ~FirstPersonWeapon() = default;

    /// The weapon list has just selected this weapon and activated its object. WeaponList::switching
    /// tells whether this is a switch from another weapon (true) or the first selection (false).
    virtual void InitializeWeapon() = 0;
    /// The weapon is about to be put away: drop any charged pull.
    virtual void CancelWeaponPull() {}
    /// Starts a reload when one is possible; true when it started.
    virtual bool CheckForReload() { return false; }
    /// Vertical field of view in degrees that the iron sights ease the main camera to while zoomed.
    virtual float ZoomFieldOfView() const = 0;
};

} // namespace Platform

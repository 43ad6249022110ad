#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class FirstPersonWeapon;

/// The player's weapons: one object per slot, of which only the current one is active. Selecting a
/// weapon puts the others away (their objects are deactivated), activates its object and calls its
/// FirstPersonWeapon::InitializeWeapon. A switch from another weapon keeps `switching` set for
/// switchTime seconds of game time (the draw), during which the weapon does not fire or zoom.
class WeaponList final : public Component {
public:
    /// The weapon objects by slot number; an empty slot stands for no weapon.
    std::vector<Ref<GameObject>> weapons;
    /// Slot selected when the list starts (the game sets it from the chosen weapon before that).
    int firstWeapon = 0;
    /// Slot of the current weapon; -1 before the first selection.
    int currentWeapon = -1;
    /// A switch from another weapon is under way.
    bool switching = false;
    /// Game seconds a switch lasts.
    float switchTime = 0.5f;
    /// An off-hand throw is under way (this kit has none; read by the camera control).
    bool offhandThrowActive = false;
    /// The sun object and the colour the weapons shade towards when the sun is hidden from them.
    Ref<GameObject> sunLightObj;
    Color shadeColor{0.5f, 0.5f, 0.5f, 1};

    void Bind(Binder& binder) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    /// Makes the weapon of slot index the current one. Selecting the current weapon again does nothing;
    /// a slot outside the list is logged and ignored.
    void SelectWeapon(int index);
    /// The current weapon's object, or nullptr (nothing selected, empty slot, object destroyed).
    GameObject* CurrentWeaponObject() const;
    /// The current weapon's FirstPersonWeapon, or nullptr.
    FirstPersonWeapon* CurrentWeapon() const;
    int WeaponCount() const { return static_cast<int>(weapons.size()); }

private:
    static FirstPersonWeapon* WeaponOn(GameObject* object);
    void PutAwayAllBut(int index);
    Routine FinishSwitch();
};

} // namespace Platform

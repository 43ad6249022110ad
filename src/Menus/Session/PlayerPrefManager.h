#pragma once

/// The per-weapon upgrade level in the stored preferences ("KEY_UPGRADE_INDEX_WEAPON" + weapon).
class PlayerPrefManager {
public:
    /// The stored upgrade level of the 0-based weapon; 0 when nothing is stored.
    static int getUpdateIndexOfWeapon(int weaponIndex);
    /// Marks the weapon as upgraded once: stores 1 (there is no level argument).
    static void saveUpdateIndexOfWeapon(int weaponIndex);
};

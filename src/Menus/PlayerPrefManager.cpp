/*
 * Reads and writes one integer per weapon under a key built from the weapon index; saving again
 * leaves the same 1.
 */
#include "Menus/PlayerPrefManager.h"

#include "Menus/Constants.h"
#include "Platform/Preferences.h"

using Platform::Preferences;
using SingleSceneTemplate::Constants;

int PlayerPrefManager::getUpdateIndexOfWeapon(int weaponIndex) {
    return Preferences::GetInt(Constants::UpgradeIndexWeaponKey(weaponIndex), 0);
}

void PlayerPrefManager::saveUpdateIndexOfWeapon(int weaponIndex) {
    Preferences::SetInt(Constants::UpgradeIndexWeaponKey(weaponIndex), 1);
}

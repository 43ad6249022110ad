#include "Menus/Session/PlayerPrefManager.h"

#include "Menus/Session/Constants.h"
#include "Platform/Core/Preferences.h"

using Platform::Preferences;
using SingleSceneTemplate::Constants;

int PlayerPrefManager::getUpdateIndexOfWeapon(int weaponIndex) {
    return Preferences::GetInt(Constants::UpgradeIndexWeaponKey(weaponIndex), 0);
}

void PlayerPrefManager::saveUpdateIndexOfWeapon(int weaponIndex) {
    Preferences::SetInt(Constants::UpgradeIndexWeaponKey(weaponIndex), 1);
}

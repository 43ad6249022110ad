#include "Menus/Session/WeaponModel.h"

std::string WeaponModel::Weapon::ToString() const {
    return "ID : " + id + "\nName : " + name + "\nDescription : " + description + "\n" + "Attributes[" +
           std::to_string(weaponAtributes.size()) + "]" + "\n";
}

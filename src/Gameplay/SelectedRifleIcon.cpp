#include "Gameplay/SelectedRifleIcon.h"

#include <string>

#include "Menus/Session/SessionManager.h"
#include "Platform/UI/Image.h"

SNIPER_COMPONENT(SelectedRifleIcon);

void SelectedRifleIcon::OnEnable() {
    const int weapon = SessionManager::currentSelectedGunIndex;
    if (weapon < 1 || weapon > rifleCount) return;
    if (auto* image = GetComponent<Platform::Image>()) image->sprite = "Icon/Rifle" + std::to_string(weapon);
}

/*
 * Supplies the component macro for Menus, which needs nothing else.
 */
#include "Gameplay/Menus.h"

SNIPER_COMPONENT(Menus);

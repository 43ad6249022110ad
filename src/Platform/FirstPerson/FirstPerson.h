#pragma once
// The first-person controller kit as the game sees it: the player body, walker, aiming, weapon list,
// impact effects, object pool and ejected shells, and the two interfaces the game's own weapon and
// input components implement for it.
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/EjectedShell.h"
#include "Platform/FirstPerson/FirstPersonInput.h"
#include "Platform/FirstPerson/FirstPersonWeapon.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/NPCRegistry.h"
#include "Platform/FirstPerson/NPCWeapon.h"
#include "Platform/FirstPerson/NpcBrain.h"
#include "Platform/FirstPerson/ObjectPool.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/PlayerWalker.h"
#include "Platform/FirstPerson/WaypointGroup.h"
#include "Platform/FirstPerson/WeaponList.h"

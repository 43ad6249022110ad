/*
 * Schedules its own object's removal from the moment it is enabled.
 */
#include "Targets/DestroyMe.h"

#include "Platform/GameObject.h"
#include "Platform/Instantiator.h"

SNIPER_COMPONENT(DestroyMe);

void DestroyMe::OnEnable() { Platform::Destroy(&gameObject(), 0.2); }

#include "Targets/DestroyMe.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"

SNIPER_COMPONENT(DestroyMe);

void DestroyMe::OnEnable() { Platform::Destroy(&gameObject(), 0.2); }

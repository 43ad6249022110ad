#include "Gameplay/EdgeClimbTriggerActivate.h"

SNIPER_COMPONENT(EdgeClimbTriggerActivate);

void EdgeClimbTriggerActivate::Bind(Platform::Binder& binder) { binder("triggerToActivate", triggerToActivate); }

void EdgeClimbTriggerActivate::OnTriggerEnter(Platform::Collider&) {
    if (Platform::BoxCollider* trigger = triggerToActivate.Get()) trigger->SetEnabled(true);
}

#include "Targets/LookAt.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Render/MeshRenderer.h"

SNIPER_COMPONENT(LookAt);

void LookAt::Bind(Platform::Binder& binder) {
    binder("offset", offset)("Target", Target);
    binder.Operation("TargetReset", this, &LookAt::TargetReset);
}

void LookAt::OnEnable() {
    Platform::GameObject* spawner = Platform::GameObject::FindWithTag("CarGunSpawner");
    Target = spawner ? &spawner->transform() : nullptr;
}

void LookAt::TargetReset(Platform::GameObject* NextSpawnerObj) {
    Target = NextSpawnerObj ? &NextSpawnerObj->transform() : nullptr;
}

void LookAt::Update() {
    Platform::Transform* target = Target.Get();
    if (!target) {
        // Only a renderer found enabled is remembered, so one switched off elsewhere is not turned
        // on later.
        if (!hidden)
            if (auto* renderer = GetComponentInChildren<Platform::MeshRenderer>(); renderer && renderer->enabled()) {
                renderer->SetEnabled(false);
                hidden = renderer;
            }
        return;
    }
    const Platform::Vector3 aim = target->position();
    // Aiming at its own height keeps it level: from y 1, a target at y 5 is treated as at y 1.
    transform().LookAt(Platform::Vector3(aim.x, transform().position().y, aim.z));
    if (Platform::Renderer* renderer = hidden.Get()) renderer->SetEnabled(true);
    hidden.Reset();
}

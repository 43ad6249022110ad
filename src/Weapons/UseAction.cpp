#include "Weapons/UseAction.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Targets/AI.h"
#include "Weapons/InputControl.h"

SNIPER_COMPONENT(UseAction);

void UseAction::Bind(Platform::Binder& binder) {
    binder("input", input)("mainCamTransform", mainCamTransform)("useRange", useRange);
    binder.Operation("Use", this, &UseAction::Use);
}

void UseAction::Awake() {
    if (!input) input = GetComponent<InputControl>();
    if (!mainCamTransform)
        if (Platform::GameObject* camera = Platform::GameObject::FindWithTag("MainCamera")) mainCamTransform = &camera->transform();
}

void UseAction::Update() {
    if (const InputControl* pressed = input.Get(); pressed && pressed->usePress) Use();
}

bool UseAction::Use() {
    const Platform::Transform* camera = mainCamTransform.Get();
    if (!camera) return false;
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(camera->position(), camera->forward(), hit, useRange)) return false;
    AI* brain = hit.collider ? hit.collider->GetComponentInParent<AI>() : nullptr;
    if (!brain || !brain->isActiveAndEnabled()) return false;
    brain->CommandNPC();
    return true;
}

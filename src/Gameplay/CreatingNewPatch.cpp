#include "Gameplay/CreatingNewPatch.h"

#include "Platform/Core/Transform.h"

SNIPER_COMPONENT(CreatingNewPatch);

void CreatingNewPatch::Bind(Platform::Binder& binder) {
    binder("currentPatch", currentPatch)("previousPatch", previousPatch);
    binder.Operation("CreatingPatch", this, &CreatingNewPatch::CreatingPatch);
}

void CreatingNewPatch::CreatingPatch(Platform::GameObject* temp) {
    currentPatch = previousPatch;
    if (Platform::GameObject* patch = currentPatch.Get()) {
        patch->SetActive(false);
        patch->transform().Translate({patchStep, 0, 0}, Platform::Space::Self);
        patch->SetActive(true);
    }
    previousPatch = temp;
}

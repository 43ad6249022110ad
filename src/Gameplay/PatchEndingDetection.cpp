#include "Gameplay/PatchEndingDetection.h"

#include "Gameplay/CreatingNewPatch.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"

SNIPER_COMPONENT(PatchEndingDetection);

namespace {
Platform::Transform* Up(Platform::Transform* from, int levels) {
    for (int i = 0; i < levels && from; ++i) from = from->parent();
    return from;
}
} // namespace

void PatchEndingDetection::OnTriggerEnter(Platform::Collider& other) {
    if (!other.gameObject().CompareTag("Vehicle")) return;
    Platform::Log::Write("ColliderName: " + other.gameObject().name());
    Platform::Log::Write("EnterHere.....");
    Platform::Transform* piece = Up(&transform(), 2);
    Platform::Transform* road = Up(&transform(), 3);
    auto* patches = road ? road->gameObject().GetComponent<CreatingNewPatch>() : nullptr;
    if (!patches) {
        Platform::Log::Write("PatchEndingDetection: " + gameObject().Path() + " has no CreatingNewPatch three levels up");
        return;
    }
    patches->CreatingPatch(&piece->gameObject());
}

#include "Weapons/ChangeCrossHair.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Outline.h"
#include "Menus/Session/CrossHairSound.h"

SNIPER_COMPONENT(ChangeCrossHair);

namespace {
const Platform::Color red{1, 0, 0, 1};
const Platform::Color green = Platform::Outline::faintGreen;
} // namespace

void ChangeCrossHair::Bind(Platform::Binder& binder) {
    binder("playerController", playerController)("DetectorLength", DetectorLength)("isEnemyDetected",
                                                                                   isEnemyDetected)(
        "lastAnimalRef", lastAnimalRef)("myCamera", myCamera)("once", once)("targetLayers", targetLayers);
}

void ChangeCrossHair::Awake() { myCamera = GetComponent<Platform::Camera>(); }

void ChangeCrossHair::Update() {
    const Platform::Camera* camera = myCamera.Get();
    const Platform::Vector3 origin =
        camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, camera->nearClipPlane}) : transform().position();
    std::vector<Platform::RaycastHit>& hits = hits_;
    Platform::Physics::RaycastAll(origin, transform().forward(), hits, DetectorLength);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    const auto nearest = std::find_if(hits.begin(), hits.end(), [](const auto& hit) { return hit.collider; });
    if (nearest == hits.end()) AimAtNothing();
    else if (Platform::LayerMask::Contains(targetLayers, nearest->collider->gameObject().layer()))
        AimAtTarget(nearest->collider->gameObject());
    else AimAtOther();
    if (Platform::PlayerController* player = playerController.Get()) player->UpdateCrosshair(isEnemyDetected);
}

void ChangeCrossHair::AimAtNothing() { isEnemyDetected = false; }

void ChangeCrossHair::AimAtOther() {
    once = false;
    isEnemyDetected = false;
    if (Platform::GameObject* last = lastAnimalRef.Get())
        if (auto* outline = last->GetComponentInParent<Platform::Outline>()) outline->OutlineColor = green;
}

void ChangeCrossHair::AimAtTarget(Platform::GameObject& hit) {
    if (auto* outline = hit.GetComponentInParent<Platform::Outline>()) {
        lastAnimalRef = &hit;
        outline->OutlineColor = red;
        if (!once) {
            if (CrossHairSound* sound = CrossHairSound::Current()) sound->CrossHairPrick();
            once = true;
        }
    }
    isEnemyDetected = true;
}

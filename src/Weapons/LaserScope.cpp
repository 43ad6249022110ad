#include "Weapons/LaserScope.h"

#include <string>

#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/LineRenderer.h"

SNIPER_COMPONENT(LaserScope);

namespace {
/// Metres of miss at which the laser counts as resting on its aim point.
constexpr float onPoint = 0.1f;
} // namespace

void LaserScope::Bind(Platform::Binder& binder) {
    binder("AIComponent", AIComponent)("mainCamTransform", mainCamTransform)("laserLookAtTargetSpeed",
                                                                             laserLookAtTargetSpeed)(
        "PlayerHitSpawnPointsConvergeSpeed", PlayerHitSpawnPointsConvergeSpeed)("PlayerHitSpawnPoints",
                                                                                PlayerHitSpawnPoints)(
        "positionOfLaserHitting", positionOfLaserHitting)("playerDistance", playerDistance)("targetSpawnPoint",
                                                                                            targetSpawnPoint)(
        "lineRenderer", lineRenderer)("rotation", rotation)("isStarted", isStarted);
    binder.Operation("ResetTarget", this, &LaserScope::ResetTarget);
}

void LaserScope::Awake() {
    if (!mainCamTransform)
        if (Platform::GameObject* camera = Platform::GameObject::FindWithTag("MainCamera")) mainCamTransform = &camera->transform();
    if (!lineRenderer) lineRenderer = GetComponent<Platform::LineRenderer>();
    // Hidden until the sniper starts it.
    if (Platform::LineRenderer* line = lineRenderer.Get(); line && !isStarted) line->SetEnabled(false);
}

void LaserScope::ResetTarget() {
    if (isStarted) return;
    isStarted = true;
    transform().SetParent(nullptr, true);
    if (Platform::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);

    Platform::Transform* holder = PlayerHitSpawnPoints.Get();
    if (!holder) return;
    holder->SetParent(mainCamTransform.Get(), false);
    holder->SetLocalEulerAngles({0, 0, 0});
    if (const Platform::Transform* place = positionOfLaserHitting.Get()) holder->SetLocalPosition(place->localPosition());

    const std::size_t points = holder->childCount();
    if (points == 0) return;
    targetSpawnPoint = holder->GetChild(static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(points))));
    transform().LookAt(targetSpawnPoint->position());
    rotation = true;
    for (Platform::Transform* point : holder->children())
        Platform::Tweens::Current()
            .LocalMove(*point, {0, 0, 0}, PlayerHitSpawnPointsConvergeSpeed)
            .SetEase(Platform::Ease::Linear);
}

void LaserScope::Update() {
    if (!rotation || !targetSpawnPoint || SessionManager::isSlowMotion) return;
    Track();
}

void LaserScope::Track() {
    const Platform::Vector3 aim = targetSpawnPoint->position();
    const Platform::Vector3 from = transform().position();
    const Platform::Quaternion wanted = Platform::Quaternions::LookRotation(aim - from);
    transform().SetRotation(Platform::Quaternions::Slerp(transform().rotation(), wanted,
                                                         Platform::Time::deltaTime() * laserLookAtTargetSpeed));
    const float range = Platform::Distance(from, aim);
    playerDistance = Platform::Distance(from + transform().forward() * range, aim);
    if (playerDistance > onPoint) return;

    Platform::Transform* holder = PlayerHitSpawnPoints.Get();
    if (!holder || holder->childCount() < 2) return;
    const bool onFirst = targetSpawnPoint->gameObject().name().find('1') != std::string::npos;
    targetSpawnPoint = holder->GetChild(onFirst ? 1 : 0);
    if (AimPointsMet()) OnCharacterDied.Raise();
}

bool LaserScope::AimPointsMet() const {
    const Platform::Transform* holder = PlayerHitSpawnPoints.Get();
    return holder && holder->childCount() >= 2 && holder->GetChild(0)->position() == holder->GetChild(1)->position();
}

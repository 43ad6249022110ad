#include "Gameplay/ShotReview.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/ComfortSettings.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

SNIPER_COMPONENT(ShotReview);

using Platform::Vector3;

void ShotReview::Bind(Platform::Binder& binder) {
    binder("missMarker", missMarker)("missText", missText)("showSeconds", showSeconds);
}

void ShotReview::Awake() {
    missedShots_ = 0;  // one HUD per level played
    // The weapon raises OnFirstShotMissed while it resolves a ray, and the trace once it is done;
    // a shot that casts no ray (a blow, a projectile) leaves nothing behind for the next one.
    shot_ = Platform::ScopedConnection(WeaponBehavior::onFireOneShot,
                                       WeaponBehavior::onFireOneShot.Add([this] { weaponMissed_ = false; }));
    missed_ = Platform::ScopedConnection(WeaponBehavior::OnFirstShotMissed,
                                         WeaponBehavior::OnFirstShotMissed.Add([this] { weaponMissed_ = true; }));
    traced_ = Platform::ScopedConnection(
        WeaponBehavior::onShotTraced,
        WeaponBehavior::onShotTraced.Add([this](const WeaponBehavior::ShotTrace& trace) { OnShotTraced(trace); }));
    Hide();
}

ShotReview::Offset ShotReview::PassedBy(const Vector3& origin, const Vector3& direction, const Vector3& point) {
    const Vector3 along = glm::normalize(direction);
    const Vector3 closest = origin + along * glm::dot(point - origin, along);
    const Vector3 miss = closest - point;
    // Up and right as the shooter saw them; a ray straight up or down has no right of its own.
    Vector3 right = glm::cross(Vector3{0, 1, 0}, along);
    if (glm::length(right) < 1e-4f) right = Vector3{1, 0, 0};
    right = glm::normalize(right);
    const Vector3 up = glm::cross(along, right);
    return {glm::dot(miss, up), glm::dot(miss, right)};
}

std::string ShotReview::MissLine(const Offset& offset, const std::string& part) {
    const float size = std::hypot(offset.high, offset.right);
    char metres[32];
    std::snprintf(metres, sizeof metres, "%.1f m", size);
    std::string sides;
    if (std::fabs(offset.high) >= size * 0.25f) sides += offset.high > 0 ? "high" : "low";
    if (std::fabs(offset.right) >= size * 0.25f) sides += std::string(sides.empty() ? "" : ", ") + (offset.right > 0 ? "right" : "left");
    if (size < 0.05f || sides.empty()) return "Missed: in line with the " + part;
    return "Missed: " + std::string(metres) + " " + sides + " of the " + part;
}

std::optional<ShotReview::Nearest> ShotReview::NearestTarget(const WeaponBehavior::ShotTrace& trace) {
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    const LevelScript* level = hub ? hub->CurrentLevelScript() : nullptr;
    if (!level) return {};
    std::optional<Nearest> nearest;
    float nearestMiss = std::numeric_limits<float>::max();
    for (const auto& listed : level->_animals) {
        const Platform::GameObject* animal = listed.Get();
        if (!animal || !animal->activeInHierarchy()) continue;
        for (const Platform::Collider* collider : animal->GetComponentsInChildren<Platform::Collider>()) {
            if (collider->isTrigger()) continue;
            const Vector3 centre = collider->bounds().center;
            if (glm::dot(centre - trace.origin, trace.direction) <= 0) continue;  // behind the shooter
            const Offset offset = PassedBy(trace.origin, trace.direction, centre);
            const float miss = std::hypot(offset.high, offset.right);
            if (miss >= nearestMiss) continue;
            nearestMiss = miss;
            nearest = Nearest{centre, collider->gameObject().CompareTag("Head") ? "head" : "body"};
        }
    }
    return nearest;
}

void ShotReview::OnShotTraced(const WeaponBehavior::ShotTrace& trace) {
    const bool missed = !trace.struck || weaponMissed_;
    weaponMissed_ = false;
    if (!missed) return;
    missedShots_ += 1;
    const std::optional<Nearest> target = NearestTarget(trace);
    if (Platform::Text* text = missText.Get()) {
        text->SetText(target ? MissLine(PassedBy(trace.origin, trace.direction, target->point), target->part)
                             : std::string("Missed"));
        text->color = ComfortSettings::PlainColour();
        text->gameObject().SetActive(true);
    }
    markerShown_ = trace.struck;  // the sky leaves nothing to mark
    struckPoint_ = trace.hit.point;
    shownUntil_ = Platform::Time::time() + showSeconds;
    PlaceMarker();
}

void ShotReview::Update() {
    if (shownUntil_ < 0) return;
    if (Platform::Time::time() > shownUntil_) {
        Hide();
        return;
    }
    PlaceMarker();
}

void ShotReview::PlaceMarker() {
    Platform::GameObject* marker = missMarker.Get();
    const Platform::Camera* camera = Platform::Camera::main();
    if (!marker) return;
    auto* rect = marker->GetComponent<Platform::RectTransform>();
    const Vector3 seen = camera ? camera->WorldToScreenPoint(struckPoint_) : Vector3{0, 0, -1};
    const bool visible = markerShown_ && rect && seen.z > 0;
    if (marker->activeSelf() != visible) marker->SetActive(visible);
    if (!visible) return;
    // The marker's anchors sit at the canvas's lower left corner, so screen pixels map straight over.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = Platform::Vector2{seen.x, seen.y} / rect->PixelsPerUnit();
    if (auto* image = marker->GetComponent<Platform::Graphic>()) image->color = ComfortSettings::MarkerColour();
}

void ShotReview::Hide() {
    shownUntil_ = -1;
    markerShown_ = false;
    if (Platform::GameObject* marker = missMarker.Get()) marker->SetActive(false);
    if (Platform::Text* text = missText.Get()) text->gameObject().SetActive(false);
}

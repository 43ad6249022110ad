#include "Gameplay/EscapeCue.h"

#include <glm/geometric.hpp>

#include <vector>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Targets/AnimalBehaviour.h"

SNIPER_COMPONENT(EscapeCue);

void EscapeCue::Bind(Platform::Binder& binder) {
    binder("cue", cue)("cueText", cueText)("warnSeconds", warnSeconds);
}

float EscapeCue::SecondsToEscape(const AnimalBehaviour& animal) const {
    const Platform::PathMover* mover = animal._spMove.Get();
    if (animal.isDead || !mover || !mover->isMoving() || mover->isPaused() || mover->speed <= 0) return -1;
    const Platform::WaypointRoute* route = mover->route.Get();
    if (!route) return -1;
    route->CollectPoints(routePoints_);
    const std::vector<Platform::Vector3>& points = routePoints_;
    const int next = mover->currentWaypoint() + 1;
    if (next <= 0 || next >= static_cast<int>(points.size())) return -1;
    // What is left: to the next point, then the route's remaining stretches to its last point.
    float left = glm::distance(animal.transform().position(), points[static_cast<std::size_t>(next)]);
    for (std::size_t i = static_cast<std::size_t>(next) + 1; i < points.size(); ++i) left += glm::distance(points[i - 1], points[i]);
    return left / mover->speed;
}

std::string EscapeCue::CueLine(bool onTheLeft) { return onTheLeft ? "\u25C0 ESCAPING" : "ESCAPING \u25B6"; }

const AnimalBehaviour* EscapeCue::Escaping() const {
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    const LevelScript* level = hub ? hub->CurrentLevelScript() : nullptr;
    if (!level) return nullptr;
    const AnimalBehaviour* soonest = nullptr;
    float soonestSeconds = warnSeconds;
    for (const auto& object : level->_animals) {
        const Platform::GameObject* animal = object.Get();
        const auto* behaviour = animal && animal->activeInHierarchy() ? animal->GetComponent<AnimalBehaviour>() : nullptr;
        if (!behaviour) continue;
        const float seconds = SecondsToEscape(*behaviour);
        if (seconds >= 0 && seconds <= soonestSeconds) {
            soonest = behaviour;
            soonestSeconds = seconds;
        }
    }
    return soonest;
}

void EscapeCue::Update() {
    Platform::GameObject* shown = cue.Get();
    if (!shown) return;
    const AnimalBehaviour* animal = Escaping();
    if (shown->activeSelf() != (animal != nullptr)) shown->SetActive(animal != nullptr);
    if (animal) Place(*animal);
}

void EscapeCue::Place(const AnimalBehaviour& animal) {
    const Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return;
    const Platform::Vector3 seen = camera->WorldToViewportPoint(animal.transform().position());
    // Behind the camera the viewport's sides swap.
    const bool onTheLeft = seen.z >= 0 ? seen.x < 0.5f : seen.x >= 0.5f;
    if (Platform::Text* text = cueText.Get()) {
        text->SetText(CueLine(onTheLeft));
        text->alignment = onTheLeft ? Platform::Text::Alignment::MiddleLeft : Platform::Text::Alignment::MiddleRight;
    }
    if (auto* rect = cue->GetComponent<Platform::RectTransform>()) {
        const float side = onTheLeft ? 0.0f : 1.0f;
        rect->anchorMin = rect->anchorMax = {side, 0.5f};
        rect->pivot = {side, 0.5f};
        rect->anchoredPosition = {onTheLeft ? 170.0f : -24.0f, 120.0f};
    }
}

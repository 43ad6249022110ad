#include "Platform/UI/NavigationMarkers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Core/Screen.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

namespace Platform {

SNIPER_COMPONENT(NavigationMarkers);

void NavigationMarkers::Bind(Binder& binder) {
    binder("camera", camera)("player", player)("targets", targets)("targetTag", targetTag)("edgeMargin", edgeMargin);
}

std::vector<Transform*> NavigationMarkers::Destinations() const {
    std::vector<Transform*> found;
    for (const auto& target : targets)
        if (Transform* each = target.Get(); each && each->gameObject().activeInHierarchy()) found.push_back(each);
    if (targets.empty() && !targetTag.empty())
        for (GameObject* tagged : GameObject::FindGameObjectsWithTag(targetTag)) found.push_back(&tagged->transform());
    return found;
}

Vector2 NavigationMarkers::MarkerPoint(const Vector3& worldPoint) const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    Vector2 point{screen.x, screen.y};
    if (screen.z < 0) {
        // Behind the camera the projection is mirrored: turn it round and push it to the edge.
        point = Vector2{width - point.x, height - point.y};
        const Vector2 centre{width / 2, height / 2};
        Vector2 away = point - centre;
        if (glm::length(away) < 1e-3f) away = Vector2{0, -1};
        point = centre + away * (std::max(width, height));
    }
    point.x = std::clamp(point.x, edgeMargin, std::max(edgeMargin, width - edgeMargin));
    point.y = std::clamp(point.y, edgeMargin, std::max(edgeMargin, height - edgeMargin));
    return point;
}

void NavigationMarkers::LateUpdate() {
    // Without a camera and a player (every level before a switch point sets them) there is nothing
    // to look for: the markers stay hidden and the tag search is not made.
    const bool canShow = camera && player;
    const std::vector<Transform*> destinations = canShow ? Destinations() : std::vector<Transform*>{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        GameObject& marker = transform().GetChild(i)->gameObject();
        auto* rect = marker.GetComponent<RectTransform>();
        if (!rect) continue;
        Transform* destination = canShow && next < destinations.size() ? destinations[next] : nullptr;
        ++next;
        if (marker.activeSelf() != (destination != nullptr)) marker.SetActive(destination != nullptr);
        if (!destination) continue;
        rect->anchorMin = rect->anchorMax = Vector2{0, 0};
        rect->anchoredPosition = MarkerPoint(destination->position()) / rect->PixelsPerUnit();
        if (auto* label = marker.GetComponentInChildren<Text>()) {
            const float metres = glm::length(destination->position() - player->position());
            label->SetText(std::to_string(static_cast<int>(std::lround(metres))) + " m");
        }
    }
}

} // namespace Platform

#include "Platform/Navigation/WaypointRoute.h"

#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(WaypointRoute);

void WaypointRoute::Bind(Binder& binder) {
    binder("closed", closed)("points", points)("waypoints", waypoints);
}

void WaypointRoute::CollectPoints(std::vector<Vector3>& out) const {
    out.clear();
    if (!waypoints.empty()) {
        for (const Ref<Transform>& waypoint : waypoints)
            if (const Transform* placed = waypoint.Get()) out.push_back(placed->position());
        return;
    }
    if (!points.empty()) {
        for (const Vector3& point : points) out.push_back(transform().TransformPoint(point));
        return;
    }
    for (const Transform* child : transform().children()) out.push_back(child->position());
}

std::vector<Vector3> WaypointRoute::WorldPoints() const {
    std::vector<Vector3> world;
    CollectPoints(world);
    return world;
}

float WaypointRoute::Length() const {
    const std::vector<Vector3> world = WorldPoints();
    float length = 0;
    for (std::size_t i = 1; i < world.size(); ++i) length += Distance(world[i - 1], world[i]);
    if (closed && world.size() > 1) length += Distance(world.back(), world.front());
    return length;
}

} // namespace Platform

#include "Platform/FirstPerson/WaypointGroup.h"

#include "Platform/Core/GameObject.h"

namespace Platform {

SNIPER_COMPONENT(WaypointGroup);

void WaypointGroup::Bind(Binder& binder) { binder("wayPoints", wayPoints); }

void WaypointGroup::Awake() {
    if (!wayPoints.empty()) return;
    for (Transform* child : transform().children()) wayPoints.emplace_back(child);
}

Transform* WaypointGroup::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return wayPoints[static_cast<std::size_t>(index)].Get();
}

int WaypointGroup::IndexOf(const Transform* waypoint) const {
    if (!waypoint) return -1;
    for (int i = 0; i < Count(); ++i)
        if (wayPoints[static_cast<std::size_t>(i)].Get() == waypoint) return i;
    return -1;
}

} // namespace Platform

#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"

namespace Platform {

/// An ordered route of waypoint transforms for the kit's NPCs. Left empty in scene data, it takes
/// its own children in order when it wakes.
class WaypointGroup final : public Component {
public:
    std::vector<Ref<Transform>> wayPoints;

    void Awake() override;
    void Bind(Binder& binder) override;

    /// The waypoint at index, or nullptr when there is none (out of range or destroyed).
    Transform* At(int index) const;
    int Count() const { return static_cast<int>(wayPoints.size()); }
    /// The index of waypoint in the route, or -1.
    int IndexOf(const Transform* waypoint) const;
};

} // namespace Platform

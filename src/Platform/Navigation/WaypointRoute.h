#pragma once
#include <cstddef>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// An ordered list of points that a PathMover follows, laid out in scene data.
/// The points come from the first of these that is not empty: `waypoints` (objects, in list
/// order), `points` (positions local to this object), or this object's children in order.
/// A closed route runs from its last point back to its first.
class WaypointRoute final : public Component {
public:
    /// The route runs from the last point back to the first.
    bool closed = false;
    /// Positions relative to this object: moving the object moves the whole route.
    std::vector<Vector3> points;
    /// Objects whose positions are the points; objects that are gone are left out.
    std::vector<Ref<Transform>> waypoints;

    void Bind(Binder& binder) override;

    /// Writes the points' world positions, in route order, into out (which is cleared first).
    void CollectPoints(std::vector<Vector3>& out) const;
    std::vector<Vector3> WorldPoints() const;
    /// Length in world units of the whole route, the closing stretch included.
    float Length() const;
};

} // namespace Platform

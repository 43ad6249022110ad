#pragma once
#include <algorithm>

#include "Platform/Core/Math.h"

namespace Platform {

/// An axis-aligned box in world space (a collider's bounds).
struct Bounds {
    Vector3 center{0, 0, 0};
    /// Half the size along each axis.
    Vector3 extents{0, 0, 0};

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& other) const {
        const Vector3 d = glm::abs(other.center - center);
        const Vector3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    /// The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const { return glm::clamp(point, min(), max()); }
};

} // namespace Platform

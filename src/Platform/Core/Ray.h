#pragma once
#include "Platform/Core/Math.h"

namespace Platform {

/// A half-line in world space: from origin along direction (unit length).
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    /// The point distance world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Platform

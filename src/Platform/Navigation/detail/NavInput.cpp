#include "Platform/Navigation/detail/NavInput.h"

#include "Platform/Navigation/detail/NavDigest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::detail {
namespace {

/// Bumped whenever the builder changes what it makes from the same input, so old cache files
/// are no longer found.
constexpr std::uint64_t builderVersion = 1;

Vector3 Corner(const std::vector<float>& vertices, int index) {
    const std::size_t at = static_cast<std::size_t>(index) * 3;
    return {vertices[at], vertices[at + 1], vertices[at + 2]};
}

} // namespace

Bounds NavHeightfield::bounds() const {
    if (heights.empty()) return {origin, {0, 0, 0}};
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    const float extentX = spacing.x * static_cast<float>(resolution - 1);
    const float extentZ = spacing.y * static_cast<float>(resolution - 1);
    return Bounds::FromMinMax({origin.x, *lo, origin.z}, {origin.x + extentX, *hi, origin.z + extentZ});
}

bool NavInput::Walkable(const Vector3& a, const Vector3& b, const Vector3& c) const {
    const Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length <= 0) return false;
    return std::abs(normal.y) / length >= std::cos(settings.maxSlope * Mathf::Deg2Rad);
}

void NavInput::AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& indices,
                            const Matrix4& localToWorld, bool ground) {
    const int base = static_cast<int>(vertices.size() / 3);
    for (const Vector3& local : localVertices) {
        const Vector4 world = localToWorld * Vector4(local, 1);
        vertices.insert(vertices.end(), {world.x, world.y, world.z});
    }
    const int count = static_cast<int>(localVertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // bad index: skip the face
        triangles.insert(triangles.end(), {base + a, base + b, base + c});
        const bool flat = ground && Walkable(Corner(vertices, base + a), Corner(vertices, base + b),
                                             Corner(vertices, base + c));
        areas.push_back(flat ? walkable : blocked);
    }
}

void NavInput::AddHeightfield(NavHeightfield heightfield) {
    if (heightfield.resolution < 2) return;
    heightfields.push_back(std::move(heightfield));
}

Bounds NavInput::bounds() const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 lo(inf), hi(-inf);
    for (const NavHeightfield& field : heightfields) {
        const Bounds b = field.bounds();
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vector3 v(vertices[i], vertices[i + 1], vertices[i + 2]);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    if (lo.x > hi.x) return {};
    return Bounds::FromMinMax(lo, hi);
}

std::uint64_t NavInput::Hash() const {
    NavDigest digest;
    digest.Value(builderVersion);
    digest.Value(settings.agentRadius);
    digest.Value(settings.agentHeight);
    digest.Value(settings.maxSlope);
    digest.Value(settings.stepHeight);
    digest.Value(settings.cellSize);
    digest.Value(settings.tileSize);
    digest.Value(heightfields.size());
    for (const NavHeightfield& field : heightfields) {
        digest.Value(field.origin);
        digest.Value(field.spacing);
        digest.Value(field.resolution);
        digest.Values(field.heights);
    }
    digest.Values(vertices);
    digest.Values(triangles);
    digest.Values(areas);
    return digest.Finish();
}

} // namespace Platform::detail

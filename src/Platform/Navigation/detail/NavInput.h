#pragma once
// What a navigation mesh is built from: the agent settings and the static geometry of the active
// surfaces, in world space, with a content hash that names the built mesh in the disk cache.
#include <cstdint>
#include <vector>

#include "Platform/Core/Bounds.h"
#include "Platform/Core/Math.h"

namespace Platform::detail {

/// The agent the mesh is made for, and the voxel grid it is made on.
struct NavSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;   ///< degrees
    float stepHeight = 0.4f;
    float cellSize = 0.25f;   ///< metres across one voxel; the voxel height is half of it
    int tileSize = 256;       ///< voxels along each side of a tile

    float cellHeight() const { return cellSize * 0.5f; }
    bool operator==(const NavSettings&) const = default;
};

/// A height field placed in the world: resolution x resolution samples from origin, spacing.x
/// apart along +X and spacing.y apart along +Z; heights are world y, row by row (z, then x).
struct NavHeightfield {
    Vector3 origin{0, 0, 0};
    Vector2 spacing{1, 1};
    int resolution = 0;
    std::vector<float> heights;

    float HeightAt(int x, int z) const { return heights[static_cast<std::size_t>(z) * resolution + x]; }
    Bounds bounds() const;
};

/// Walkable ground and obstacles, ready for the voxel build.
class NavInput {
public:
    static constexpr unsigned char blocked = 0;    ///< never walkable: obstacles, steep faces
    static constexpr unsigned char walkable = 63;  ///< may be walked on

    NavSettings settings;
    std::vector<NavHeightfield> heightfields;
    /// One triangle soup for everything that is not a height field: x, y, z per vertex,
    /// three vertex indices and one area per triangle.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;

    /// Adds triangles given in local space. Walkable ground takes its faces' slope into account
    /// (either side up counts, so meshes of any winding work); obstacles block whatever their slope.
    void AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& indices,
                      const Matrix4& localToWorld, bool ground);
    void AddHeightfield(NavHeightfield heightfield);

    /// Whether a triangle is flat enough to walk on, by the settings' slope.
    bool Walkable(const Vector3& a, const Vector3& b, const Vector3& c) const;
    bool empty() const { return heightfields.empty() && triangles.empty(); }
    /// The world box around all the geometry.
    Bounds bounds() const;
    /// A 64-bit digest of the settings and every number of the geometry.
    std::uint64_t Hash() const;
};

} // namespace Platform::detail

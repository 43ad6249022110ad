#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"

namespace Platform {

/// Triangle mesh data on the CPU: what a MeshFilter names and the renderer uploads.
/// Positions, normals, texture coordinates and vertex colours run in parallel (normals, uvs and
/// colours may be empty); indices hold three per triangle.
struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    /// Grows with every change, so a renderer knows when to upload again.
    std::uint64_t version = 1;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Fills normals from the triangles (smooth, area weighted).
    void RecalculateNormals();
    /// Bounds of the positions (min, max); both zero for an empty mesh.
    void Bounds(Vector3& min, Vector3& max) const;
};

} // namespace Platform

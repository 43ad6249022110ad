#include "Platform/Render/Mesh.h"

namespace Platform {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0, 0, 0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left-handed world, clockwise front faces: the cross product order gives the outward normal.
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) n = Normalized(n);
    ++version;
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    if (positions.empty()) {
        min = max = Vector3(0, 0, 0);
        return;
    }
    min = max = positions.front();
    for (const Vector3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

} // namespace Platform

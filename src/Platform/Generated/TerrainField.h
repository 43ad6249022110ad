#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Generated/RecipeNode.h"
#include "Platform/Render/Mesh.h"

namespace Platform {

class TerrainCollider;

/// A height field made from noise by a terrain recipe (assets/recipes/terrain/NAME.json):
/// resolution × resolution samples (row z, then column x), each 0 to 1 of size.y metres, over
/// size.x × size.z metres from the origin along +X and +Z: the layout TerrainCollider takes.
/// The mesh drawn over it has one vertex per sample corner of each facet, coloured grass, dirt,
/// rock (and snow) by slope and height.
struct TerrainField {
    std::string name;
    int resolution = 0;
    Vector3 size{100, 10, 100};
    std::vector<float> heights;

    static TerrainField Generate(const RecipeNode& recipe);
    /// Height in metres at a sample.
    float HeightAt(int x, int z) const { return heights[static_cast<std::size_t>(z * resolution + x)] * size.y; }
    /// Local position of a sample.
    Vector3 PointAt(int x, int z) const;
    Mesh BuildMesh(const RecipeNode& recipe) const;
    /// Hands the samples and size to a collider.
    void ApplyTo(TerrainCollider& collider) const;
};

} // namespace Platform

#pragma once
// The rolling ground of a level-sized world, shared by the benchmarks that cast shots over it.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/TerrainCollider.h"

namespace BenchSupport {

/// A 513 × 513 terrain of gentle hills, 40 m high at most, groundSize metres square and centred on
/// the origin.
inline Platform::TerrainCollider* MakeRollingTerrain(float groundSize) {
    Platform::GameObject& ground = *Platform::GameObject::Create("Terrain");
    ground.transform().SetPosition({-groundSize / 2, 0, -groundSize / 2});
    auto* terrain = ground.AddComponent<Platform::TerrainCollider>();
    const int resolution = 513;
    std::vector<float> heights(static_cast<std::size_t>(resolution) * resolution);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
            heights[static_cast<std::size_t>(z) * resolution + x] =
                0.5f + 0.25f * std::sin(x * 0.031f) * std::cos(z * 0.027f) + 0.1f * std::sin((x + 2 * z) * 0.11f);
    terrain->SetSize({groundSize, 40, groundSize});
    terrain->SetHeights(std::move(heights), resolution);
    return terrain;
}

} // namespace BenchSupport

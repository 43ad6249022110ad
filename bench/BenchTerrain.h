#pragma once
// The rolling ground of a level-sized world, shared by the benchmarks that cast shots over it, and
// the hunting ground with obstacles that the navigation benchmarks walk.
#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Physics/BoxCollider.h"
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

/// Rolling ground (slopes under 10 degrees), side metres square from the origin with a height a
/// metre, marked for the navigation mesh, with rocks and huts scattered over it.
inline Platform::GameObject* MakeHuntingGround(float side, int obstacles) {
    using namespace Platform;
    constexpr int samples = 513;
    GameObject* ground = GameObject::Create("Ground");
    std::vector<float> heights(static_cast<std::size_t>(samples) * samples);
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x)
            heights[static_cast<std::size_t>(z) * samples + x] =
                0.5f + 0.25f * std::sin(static_cast<float>(x) / 40) * std::cos(static_cast<float>(z) / 50) +
                0.1f * std::sin(static_cast<float>(x + 2 * z) / 17);
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetHeights(std::move(heights), samples);
    terrain->SetSize({side, 20, side});
    ground->AddComponent<NavMeshSurface>();

    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(8, side - 8), width(1, 6), tall(1, 4), yaw(0, 360);
    for (int i = 0; i < obstacles; ++i) {
        GameObject* box = GameObject::Create("Obstacle", &ground->transform());
        const Vector3 size{width(random), tall(random), width(random)};
        const float x = place(random), z = place(random);
        box->transform().SetPosition({x, terrain->SampleHeight({x, 0, z}) + size.y * 0.5f - 0.3f, z});
        box->transform().SetEulerAngles({0, yaw(random), 0});
        box->AddComponent<BoxCollider>()->SetSize(size);
    }
    return ground;
}

} // namespace BenchSupport

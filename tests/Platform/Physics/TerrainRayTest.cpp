// Rays over terrains: the engine's own height-field walk answers what the physics library's walk
// answers (hit or not, collider, point, normal, distance) over thousands of random rays, on ground
// that is bumpy, not square, not a whole number of tiles, moved, scaled and partly steep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/TerrainCollider.h"

namespace {

using namespace Platform;

struct Answer {
    bool hit = false;
    RaycastHit where;
};

class TerrainRayTest : public ::testing::Test {
protected:
    Engine engine;
    std::mt19937 random{20270102};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    /// Hills with sharp bumps and a cliff, resolution samples square, size metres, placed at corner.
    TerrainCollider& MakeGround(int resolution, const Vector3& size, const Vector3& corner) {
        GameObject& ground = *GameObject::Create("Ground");
        ground.transform().SetPosition(corner);
        auto* terrain = ground.AddComponent<TerrainCollider>();
        std::vector<float> heights(static_cast<std::size_t>(resolution) * resolution);
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x) {
                float h = 0.45f + 0.2f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.05f * Uniform(-1, 1);
                if (x > resolution * 2 / 3) h += 0.3f;  // a cliff along one side
                heights[static_cast<std::size_t>(z) * resolution + x] = h;
            }
        terrain->SetSize(size);
        terrain->SetHeights(std::move(heights), resolution);
        return *terrain;
    }

    Answer Cast(const Vector3& origin, const Vector3& direction, float reach, bool libraryWalk) {
        PhysicsWorld::Get().SetLibraryTerrainRays(libraryWalk);
        Answer answer;
        answer.hit = Physics::Raycast(origin, direction, answer.where, reach);
        PhysicsWorld::Get().SetLibraryTerrainRays(false);
        return answer;
    }

    /// Casts count random rays from above, inside and beside the ground and compares both walks.
    void CompareWalks(const Vector3& low, const Vector3& high, int count) {
        int hits = 0;
        for (int i = 0; i < count; ++i) {
            const Vector3 origin{Uniform(low.x, high.x), Uniform(low.y, high.y), Uniform(low.z, high.z)};
            const float yaw = Uniform(0, 6.2831853f), pitch = Uniform(-1.5f, 0.6f);
            const Vector3 direction{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
            const float reach = Uniform(1, 1200);
            const Answer own = Cast(origin, direction, reach, false);
            const Answer library = Cast(origin, direction, reach, true);
            const std::string ray = "ray " + std::to_string(i);
            ASSERT_EQ(own.hit, library.hit) << ray;
            if (!own.hit) continue;
            ++hits;
            ASSERT_EQ(own.where.collider.Get(), library.where.collider.Get()) << ray;
            // Rounding apart (a millimetre or so off the surface), which a grazing ray stretches along itself.
            const float grazing = std::max(std::abs(glm::dot(direction, library.where.normal)), 0.02f);
            const float tolerance = (1e-3f + 1e-5f * library.where.distance) / grazing;
            EXPECT_NEAR(own.where.distance, library.where.distance, tolerance) << ray;
            EXPECT_LT(glm::length(own.where.point - library.where.point), tolerance) << ray;
            // Exactly on a shared edge either triangle's normal is right; elsewhere they agree.
            EXPECT_GT(glm::dot(own.where.normal, library.where.normal), 0.9f) << ray;
        }
        EXPECT_GT(hits, count / 5) << "many rays should meet the ground";
    }
};

TEST_F(TerrainRayTest, TheOwnWalkAnswersAsTheLibrarysOverRandomRays) {
    MakeGround(97, {300, 40, 220}, {-150, -5, -110});  // three tiles by three, the last ones short
    CompareWalks({-200, -10, -160}, {200, 60, 160}, 4000);
}

TEST_F(TerrainRayTest, ScenerySeenBeforeTheGroundIsStillTheHit) {
    MakeGround(65, {200, 20, 200}, {-100, 0, -100});
    GameObject& rock = *GameObject::Create("Rock");
    rock.transform().SetPosition({0, 30, 40});
    rock.AddComponent<BoxCollider>()->SetSize({10, 10, 10});
    const Vector3 origin{0, 32, -80}, direction = Normalized(Vector3{0, -0.05f, 1});
    for (bool library : {false, true}) {
        const Answer answer = Cast(origin, direction, 1000, library);
        ASSERT_TRUE(answer.hit);
        EXPECT_EQ(answer.where.gameObject()->name(), "Rock") << (library ? "library" : "own");
    }
    CompareWalks({-120, 0, -120}, {120, 40, 120}, 1000);
}

} // namespace

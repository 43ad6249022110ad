// Placing objects on the ground: by x and z over a terrain, at the ground's height plus the offset;
// nothing below, or ground on another layer, leaves the object where it was.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/PlaceOnGround.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

/// A ramp along X: 0 m at x = 0, 20 m at x = 100.
void MakeRamp() {
    GameObject& ground = *GameObject::Create("Ground");
    auto& terrain = *ground.AddComponent<TerrainCollider>();
    const int resolution = 11;
    std::vector<float> heights;
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) heights.push_back(float(x) / (resolution - 1));
    terrain.SetSize({100, 20, 100});
    terrain.SetHeights(heights, resolution);
}

TEST(PlaceOnGroundTest, ObjectsSitOnTheGroundBelowOrAboveThem) {
    Engine engine;
    MakeRamp();
    GameObject& crate = *GameObject::Create("Crate");
    crate.SetLayer(5);
    crate.transform().SetPosition({80, 0, 80});
    crate.AddComponent<BoxCollider>()->SetSize({4, 40, 4});

    struct Case {
        Vector3 start;
        float offset;
        int layers;
        float expectedY;
    };
    const std::vector<Case> table = {
        {{50, 0, 50}, 0, 1, 10},        // below the ground: lifted
        {{25, 300, 50}, 0.5f, 1, 5.5f},  // far above: lowered, plus the offset
        {{150, 3, 50}, 0, 1, 3},        // off the terrain: stays
        {{80, 0, 80}, 0, 1, 16},        // the crate is not ground
        {{50, 7, 50}, 0, 1 << 5, 7},    // only the crate's layer counts, and it is not here
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.start.x);
        GameObject& tree = *GameObject::Create("Tree");
        tree.transform().SetPosition(c.start);
        tree.SetActive(false);
        auto* place = tree.AddComponent<PlaceOnGround>();
        place->offset = c.offset;
        place->groundLayers = c.layers;
        tree.SetActive(true);
        EXPECT_NEAR(tree.transform().position().y, c.expectedY, 0.01f);
        EXPECT_FLOAT_EQ(tree.transform().position().x, c.start.x);
    }
}

TEST(PlaceOnGroundTest, AMoverFollowingTheGroundWalksUpTheRampOnAFlatRoute) {
    Engine engine;
    MakeRamp();
    GameObject& route = *GameObject::Create("Route");
    route.AddComponent<WaypointRoute>()->points = {{10, 0, 50}, {90, 0, 50}};
    GameObject& deer = *GameObject::Create("Deer");
    auto* mover = deer.AddComponent<PathMover>();
    mover->route = route.GetComponent<WaypointRoute>();
    mover->speed = 20;
    mover->followGround = true;
    mover->StartMove();
    EXPECT_NEAR(deer.transform().position().y, 2, 0.01f);
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60.0);  // 20 m on
    EXPECT_NEAR(deer.transform().position().x, 30, 0.5f);
    EXPECT_NEAR(deer.transform().position().y, deer.transform().position().x * 0.2f, 0.01f);
}

} // namespace

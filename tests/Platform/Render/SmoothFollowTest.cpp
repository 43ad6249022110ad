// The third-person follow rig: it settles behind and over its target, turned with the target's
// heading, and stays put once told to stop following.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/SmoothFollow.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

TEST(SmoothFollowTest, ItSettlesBehindAndOverTheTargetAndStopsWhenTold) {
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({10, 0, 20});
    car->transform().SetEulerAngles({0, 90, 0});  // heading +x
    GameObject* rig = GameObject::Create("DrivingCamera");
    auto* follow = rig->AddComponent<SmoothFollow>();
    follow->target = &car->transform();
    follow->distance = 15;
    follow->height = 5;
    for (int i = 0; i < 600; ++i) engine.RunFrame(1.0 / 60);
    const Vector3 at = rig->transform().position();
    EXPECT_NEAR(at.x, -5, 0.05);
    EXPECT_NEAR(at.y, 5, 0.05);
    EXPECT_NEAR(at.z, 20, 0.05);
    EXPECT_GT(rig->transform().forward().x, 0.9f) << "it looks at the car";

    EXPECT_EQ(SendMessage(*rig, "disableSmoothFollow"), 1);
    car->transform().SetPosition({100, 0, 20});
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(rig->transform().position().x, -5, 0.05);
    EXPECT_EQ(SendMessage(*rig, "noSuchMessage"), 0);
}

} // namespace

// Trigger spheres over terrains: the engine's overlap test answers what the physics library's contact
// generation answers (touching or not) over random spheres on bumpy, moved, scaled ground of several
// tiles, and a herd of sensing spheres walking over the ground keeps no contact points in the
// library while its trigger calls go on as before.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"

namespace {

using namespace Platform;

/// Counts the trigger calls its object hears from the ground.
class GroundProbe final : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider& other) override { enters += other.gameObject().name() == "Ground"; }
    void OnTriggerStay(Collider& other) override { stays += other.gameObject().name() == "Ground"; }
    void OnTriggerExit(Collider& other) override { exits += other.gameObject().name() == "Ground"; }
};

class TriggerTerrainTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get();
    std::mt19937 random{20270102};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    /// Hills with sharp bumps, three tiles by three (the last ones short), moved and scaled.
    TerrainCollider& MakeGround() {
        constexpr int resolution = 97;
        GameObject& ground = *GameObject::Create("Ground");
        ground.transform().SetPosition({-150, -5, -110});
        ground.transform().SetLocalScale({1, 1.5f, 1});
        auto* terrain = ground.AddComponent<TerrainCollider>();
        std::vector<float> heights(static_cast<std::size_t>(resolution) * resolution);
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                heights[static_cast<std::size_t>(z) * resolution + x] =
                    0.45f + 0.2f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.05f * Uniform(-1, 1);
        terrain->SetSize({300, 40, 220});
        terrain->SetHeights(std::move(heights), resolution);
        return *terrain;
    }

    /// A kinematic body carrying a trigger sphere on a child, as a sensing animal does.
    static SphereCollider& MakeSensor(const std::string& name, const Vector3& position, float radius) {
        GameObject& body = *GameObject::Create(name);
        body.transform().SetPosition(position);
        body.AddComponent<Rigidbody>()->SetIsKinematic(true);
        body.AddComponent<GroundProbe>();
        GameObject& sense = *GameObject::Create("Sense", &body.transform());
        auto* sphere = sense.AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(radius);
        return *sphere;
    }

    /// Whether the sphere touches the ground after one step, found fresh (the sphere rebuilt, so no
    /// contact points are left from an earlier placement).
    bool Touches(SphereCollider& sphere, float radius, bool library) {
        world.SetLibraryTriggerContacts(library);
        sphere.SetRadius(radius * 1.0001f);
        sphere.SetRadius(radius);
        world.PhysicsStep();
        world.SetLibraryTriggerContacts(false);
        return world.stats().contactPairs == 1;
    }
};

TEST_F(TriggerTerrainTest, TheOverlapTestAnswersAsTheLibrarysContactsOverRandomSpheres) {
    MakeGround();
    SphereCollider& sphere = MakeSensor("Probe", {0, 0, 0}, 1);
    int touching = 0, apart = 0;
    for (int i = 0; i < 1500; ++i) {
        const float radius = Uniform(0.2f, 30);
        const Vector3 centre{Uniform(-190, 190), Uniform(-20, 75), Uniform(-150, 150)};
        sphere.transform().parent()->SetPosition(centre);
        // Within a few centimetres of the ground either answer may stand (the library merges nearby
        // points); elsewhere the two agree.
        const bool clearlyIn = Touches(sphere, radius - 0.05f, false);
        const bool clearlyOut = !Touches(sphere, radius + 0.05f, false);
        if (!clearlyIn && !clearlyOut) continue;
        const std::string where = "sphere " + std::to_string(i);
        ASSERT_EQ(Touches(sphere, radius, false), clearlyIn) << where;
        ASSERT_EQ(Touches(sphere, radius, true), clearlyIn) << where;
        (clearlyIn ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 200) << "many spheres should meet the ground";
    EXPECT_GT(apart, 200) << "many spheres should miss it";
}

TEST_F(TriggerTerrainTest, SensingSpheresWalkingTheGroundHearItWithoutContactPoints) {
    MakeGround();
    std::vector<SphereCollider*> herd;
    for (int i = 0; i < 12; ++i)  // 60 m apart: they sense the ground, not one another
        herd.push_back(&MakeSensor("Animal" + std::to_string(i), {-120 + 60.0f * (i % 4), 30, -80 + 60.0f * (i / 4)}, 25));
    for (int step = 0; step < 10; ++step) {
        for (SphereCollider* sense : herd) {
            Transform& animal = *sense->transform().parent();
            animal.SetPosition(animal.position() + Vector3{0.3f, 0, 0.2f});
        }
        world.PhysicsStep();
        EXPECT_EQ(world.stats().contactPairs, herd.size()) << "step " << step;
        EXPECT_EQ(world.stats().contactCaches, 0u) << "step " << step;
    }
    Transform& lifted = *herd[0]->transform().parent();
    lifted.SetPosition(lifted.position() + Vector3{0, 200, 0});
    world.PhysicsStep();
    for (SphereCollider* sense : herd) {
        const auto& heard = *sense->transform().parent()->gameObject().GetComponent<GroundProbe>();
        const bool wasLifted = sense == herd[0];
        EXPECT_EQ(heard.enters, 1);
        EXPECT_EQ(heard.stays, wasLifted ? 9 : 10);
        EXPECT_EQ(heard.exits, wasLifted ? 1 : 0);
    }

    // The library's contact generation keeps points for every sphere: what the count above guards against.
    world.SetLibraryTriggerContacts(true);
    lifted.SetPosition(lifted.position() - Vector3{0, 200, 0});
    world.PhysicsStep();
    EXPECT_EQ(world.stats().contactPairs, herd.size());
    EXPECT_GE(world.stats().contactCaches, herd.size());
}

} // namespace

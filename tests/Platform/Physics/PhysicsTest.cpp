// The physical world: ray, sweep and overlap queries with layer masks and the trigger choice,
// colliders that follow their transforms and leave the queries at once when switched off, contact
// calls (trigger enter / stay / exit, collision enter) and ignored pairs, bodies under gravity,
// forces and explosions, and what a step costs when the scenery is static.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/VectorMatchers.h"

namespace {

using namespace Platform;

using TestSupport::Near;
using TestSupport::Text;

std::string HitNameOf(const Vector3& origin, const Vector3& direction, QueryTrigger triggers = QueryTrigger::Ignore) {
    RaycastHit hit;
    return Physics::Raycast(origin, direction, hit, 100, Physics::AllLayers, triggers) ? hit.collider->name() : "none";
}

/// Writes down every contact call it receives, as "Enter Other" lines.
class ContactLog final : public Component {
public:
    std::vector<std::string> lines;
    std::optional<Collision> lastCollision;
    void OnTriggerEnter(Collider& other) override { lines.push_back("TriggerEnter " + other.name()); }
    void OnTriggerStay(Collider& other) override { lines.push_back("TriggerStay " + other.name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("TriggerExit " + other.name()); }
    void OnCollisionEnter(const Collision& collision) override {
        lines.push_back("CollisionEnter " + collision.collider->name());
        lastCollision = collision;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get();

    /// An object at position (local to parent when there is one).
    static GameObject& Make(const char* name, const Vector3& position, Transform* parent = nullptr, int layer = 0) {
        GameObject& object = *GameObject::Create(name, parent);
        object.transform().SetLocalPosition(position);
        object.SetLayer(layer);
        return object;
    }
    static BoxCollider& Box(const char* name, const Vector3& position, const Vector3& size = Vectors::one,
                            int layer = 0) {
        auto& box = *Make(name, position, nullptr, layer).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    static Rigidbody& Ball(const char* name, const Vector3& position, float radius = 0.5f) {
        GameObject& object = Make(name, position);
        object.AddComponent<SphereCollider>()->SetRadius(radius);
        return *object.AddComponent<Rigidbody>();
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.PhysicsStep();
    }
    static std::string HitName(const Vector3& origin, const Vector3& direction, int mask = Physics::AllLayers,
                               QueryTrigger triggers = QueryTrigger::UseGlobal, float maxDistance = Physics::Infinity) {
        RaycastHit hit;
        return Physics::Raycast(origin, direction, hit, maxDistance, mask, triggers) ? hit.collider->name() : "none";
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(hit.collider ? hit.collider->name() : "<gone>");
        return names;
    }
};

// ---- ray, sweep and overlap queries ----

TEST_F(PhysicsTest, RaycastReportsTheClosestColliderWithPointNormalAndDistance) {
    Box("Far", {0, 0, 10});
    BoxCollider& near = Box("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // the direction need not be a unit vector
    EXPECT_EQ(hit.collider.Get(), &near);
    EXPECT_EQ(hit.gameObject(), &near.gameObject());
    EXPECT_EQ(hit.transform(), &near.transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, {0, 0, 4.5f}));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}), "none");
}

TEST_F(PhysicsTest, QueriesHonourLayerMasks) {
    Box("Scenery", {0, 0, 3}, Vectors::one, 0);
    Box("Animal", {0, 0, 6}, Vectors::one, 15);
    Box("Water", {0, 0, 9}, Vectors::one, 18);
    struct Case {
        int mask;
        const char* expected;
    } cases[] = {
        {Physics::AllLayers, "Scenery"},
        {LayerMask::Of({15, 18}), "Animal"},
        {LayerMask::Of({18}), "Water"},
        {LayerMask::Without(LayerMask::Of({0, 18}), 0), "Water"},
        {LayerMask::Of({11}), "none"},
        {Physics::DefaultRaycastLayers, "Scenery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, c.mask), c.expected);
        const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, c.mask);
        EXPECT_EQ(all.empty() ? "none" : all.front().collider->name(), c.expected);
        const auto swept = Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20, c.mask);
        EXPECT_EQ(swept.empty() ? "none" : swept.front().collider->name(), c.expected);
    }
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of({0, 18}))),
              (std::vector<std::string>{"Scenery", "Water"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 4, LayerMask::Of({15})).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 4, LayerMask::Of({0, 15, 18})).size(), 3u);
}

TEST_F(PhysicsTest, QueriesHonourTheTriggerChoice) {
    Box("Sensor", {0, 0, 3}).SetIsTrigger(true);
    Box("Wall", {0, 0, 6});
    struct Case {
        bool globalHitsTriggers;
        QueryTrigger choice;
        const char* expected;
    } cases[] = {
        {true, QueryTrigger::UseGlobal, "Sensor"},   {false, QueryTrigger::UseGlobal, "Wall"},
        {true, QueryTrigger::Ignore, "Wall"},        {false, QueryTrigger::Collide, "Sensor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.globalHitsTriggers) + " " + std::to_string(static_cast<int>(c.choice)));
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, Physics::AllLayers, c.choice), c.expected);
        const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, c.choice);
        EXPECT_EQ(all.front().collider->name(), c.expected);
        const auto inside = Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers, c.choice);
        EXPECT_EQ(inside.size(), std::string(c.expected) == "Sensor" ? 1u : 0u);
        RaycastHit swept;
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, swept, 20, Physics::AllLayers, c.choice));
        EXPECT_EQ(swept.collider->name(), c.expected);
    }
}

TEST_F(PhysicsTest, RaycastAllReportsEveryColliderOnceNearestFirst) {
    Box("C", {0, 0, 9});
    Box("A", {0, 0, 3});
    // A closed mesh: the ray crosses two of its faces but the mesh counts once, at its near face.
    GameObject& cube = Make("B", {0, 0, 6});
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube.AddComponent<MeshCollider>()->SetMesh(corners, {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5,
                                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    std::vector<RaycastHit> reused;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, reused, 7), 2);
}

TEST_F(PhysicsTest, CastsStartingInsideASolidColliderPassOutOfIt) {
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Ahead", {0, 0, 5});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Ahead");
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100)), (std::vector<std::string>{"Ahead"}));
    // A sweep reports what it starts in only in the "all" form, at distance 0.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->name(), "Ahead");
    const auto all = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Around", "Ahead"}));
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_TRUE(Near(all[0].normal, {0, 0, -1}));
    EXPECT_NEAR(all[1].distance, 4.0f, 1e-2f);
}

TEST_F(PhysicsTest, SphereCastsFindWhatARayWouldMiss) {
    Box("Beside", {0.9f, 0, 5});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->name(), "Beside");
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 5.0f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3));
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersInsideOrTouchingEachOnce) {
    Box("Inside", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    Box("Crossing", {2, 0, 0});
    Box("Outside", {4, 0, 0});
    GameObject& body = Make("Body", {0, 0, -2});
    body.AddComponent<Rigidbody>()->SetUseGravity(false);
    body.AddComponent<SphereCollider>();
    Make("Limb", {0, 0, 1}, &body.transform()).AddComponent<SphereCollider>();  // part of Body
    std::vector<std::string> names;
    for (Collider* found : Physics::OverlapSphere({0, 0, 0}, 2.0f)) names.push_back(found->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Crossing", "Inside", "Limb"}));
    EXPECT_TRUE(Physics::CheckSphere({4, 0, 0.6f}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({6, 0, 0}, 0.5f));
}

TEST_F(PhysicsTest, LinecastStopsAtItsEndPoint) {
    Box("Wall", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Physics::Linecast({0, 0, 10}, {0, 0, 0}));
}

TEST_F(PhysicsTest, EachShapeIsHitWhereItsSurfaceIs) {
    struct Case {
        const char* name;
        void (*build)(GameObject&);
        Vector3 origin, direction;
        float distance;
    } cases[] = {
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(1.5f); }, {0, 0, -5}, {0, 0, 1}, 3.5f},
        {"sphere off centre", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetCenter({0, 2, 0}); },
         {0, 2, -5}, {0, 0, 1}, 4.5f},
        {"capsule along Y, cap", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, {0, 5, 0}, {0, -1, 0}, 4.0f},
        {"capsule along X, cap", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(0); },
         {5, 0, 0}, {-1, 0, 0}, 4.0f},
        {"capsule along X, side", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(0); },
         {0.3f, 5, 0}, {0, -1, 0}, 4.5f},
        {"capsule along X, cap from above", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(0); },
         {0.7f, 5, 0}, {0, -1, 0}, 5 - std::sqrt(0.25f - 0.04f)},
        {"box turned 90 degrees",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->SetSize({4, 1, 1});
             o.transform().SetEulerAngles({0, 90, 0});
         },
         {0, 0, -5}, {0, 0, 1}, 3.0f},
        {"convex mesh",
         [](GameObject& o) {
             auto& mesh = *o.AddComponent<MeshCollider>();
             mesh.SetConvex(true);
             mesh.SetMesh({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {});
         },
         {0, 0, -5}, {0, 0, 1}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Make(c.name, {0, 0, 0});
        c.build(object);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 20));
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        ASSERT_TRUE(hit.collider->Raycast(c.origin, c.direction, hit, 20));  // the collider alone agrees
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        Destroy(&object);
        engine.RunFrame(0);  // frees it: the next case starts alone
    }
}

TEST_F(PhysicsTest, TerrainIsHitAtItsHeight) {
    // A ramp along X: 0 m at x = 0, 20 m at x = 100 (the field starts at the object's position).
    GameObject& ground = Make("Ground", {-50, 1, -50});
    auto& terrain = *ground.AddComponent<TerrainCollider>();
    const int resolution = 11;
    std::vector<float> heights;
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) heights.push_back(float(x) / (resolution - 1));
    terrain.SetSize({100, 20, 100});
    terrain.SetHeights(heights, resolution);
    for (float x : {-45.0f, 0.0f, 30.0f}) {
        SCOPED_TRACE(x);
        const float expected = 1 + (x + 50) * 0.2f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 100, 7}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider.Get(), &terrain);
        EXPECT_NEAR(hit.point.y, expected, 1e-2f);
        EXPECT_NEAR(terrain.SampleHeight({x, 0, 7}), expected, 1e-2f);
        EXPECT_TRUE(Near(hit.normal, Normalized({-0.2f, 1, 0}), 1e-2f));
    }
    EXPECT_NEAR(terrain.bounds().min().y, 1, 1e-2f);
    EXPECT_NEAR(terrain.bounds().max().y, 21, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({60, 100, 0}, {0, -1, 0}));  // off its edge
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsParentsAndScaleWithoutAStep) {
    GameObject& holder = Make("Holder", {0, 0, 0});
    GameObject& child = Make("Box", {0, 0, 5}, &holder.transform());
    auto& box = *child.AddComponent<BoxCollider>();
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100) ? 1 : 0, 1, 0);
    holder.transform().SetPosition({10, 0, 0});  // moves the child with it
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
    EXPECT_EQ(HitName({10, 0, 0}, {0, 0, 1}), "Box");
    holder.transform().SetLocalScale({1, 1, 2});  // the child's offset and its depth double
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_TRUE(Near(box.bounds().center, {10, 0, 10}));
    EXPECT_TRUE(Near(box.bounds().size(), {1, 1, 2}));
    EXPECT_TRUE(Near(box.ClosestPoint({10, 5, 10}), {10, 0.5f, 10}));
    EXPECT_TRUE(Near(box.ClosestPoint({10, 0, 10.2f}), {10, 0, 10.2f}));  // inside: the point itself
    box.SetSize({4, 1, 1});
    EXPECT_EQ(HitName({11.5f, 0, 0}, {0, 0, 1}), "Box");
}

TEST_F(PhysicsTest, ADisabledColliderOrInactiveObjectLeavesEveryQueryAtOnce) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    auto& box = *Make("Target", {0, 0, 5}, &parent.transform()).AddComponent<BoxCollider>();
    Box("Backstop", {0, 0, 10});
    const auto visible = [] {
        return HitName({0, 0, 0}, {0, 0, 1}) == "Target" && Physics::OverlapSphere({0, 0, 5}, 0.2f).size() == 1 &&
               Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20).size() == 2 &&
               Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20).size() == 2;
    };
    const auto hidden = [] {
        return HitName({0, 0, 0}, {0, 0, 1}) == "Backstop" && Physics::OverlapSphere({0, 0, 5}, 0.2f).empty() &&
               Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20).size() == 1 &&
               Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20).size() == 1;
    };
    ASSERT_TRUE(visible());
    box.SetEnabled(false);
    EXPECT_TRUE(hidden());
    box.SetEnabled(true);
    EXPECT_TRUE(visible());
    parent.SetActive(false);
    EXPECT_TRUE(hidden());
    parent.SetActive(true);
    EXPECT_TRUE(visible());
    EXPECT_EQ(world.stats().colliders, 2u);
}

// ---- contact calls ----

TEST_F(PhysicsTest, TriggerCallsComeOncePerPairAsTheOverlapBeginsContinuesAndEnds) {
    BoxCollider& gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
    gate.SetIsTrigger(true);
    auto& gateLog = *gate.gameObject().AddComponent<ContactLog>();
    // A kinematic body with its collider on a child: the body's object hears the calls too.
    GameObject& rider = Make("Rider", {-5, 0, 0});
    auto& body = *rider.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    GameObject& shell = Make("Shell", {0, 0, 0}, &rider.transform());
    shell.AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto& riderLog = *rider.AddComponent<ContactLog>();
    auto& shellLog = *shell.AddComponent<ContactLog>();
    for (int step = 0; step < 20; ++step) {
        rider.transform().SetPosition({-5 + step * 0.5f, 0, 0});
        Step();
    }
    // Overlapping while its centre is within 1.5 of the gate's: x from -1.5 to 1.5, 7 steps.
    for (const ContactLog* log : {&riderLog, &shellLog}) {
        EXPECT_EQ(log->Count("TriggerEnter Gate"), 1);
        EXPECT_EQ(log->Count("TriggerStay Gate"), 6);
        EXPECT_EQ(log->Count("TriggerExit Gate"), 1);
        EXPECT_EQ(log->lines.size(), 8u);
    }
    EXPECT_EQ(gateLog.lines.front(), "TriggerEnter Shell");
    EXPECT_EQ(gateLog.lines.back(), "TriggerExit Shell");
    EXPECT_EQ(gateLog.lines.size(), 8u);
}

TEST_F(PhysicsTest, APairEndedByDisablingOrDestroyingAColliderGetsItsExitAtOnce) {
    BoxCollider& gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
    gate.SetIsTrigger(true);
    auto& gateLog = *gate.gameObject().AddComponent<ContactLog>();
    Rigidbody& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    auto& ballLog = *ball.gameObject().AddComponent<ContactLog>();
    auto* sphere = ball.GetComponent<SphereCollider>();

    Step();
    ASSERT_EQ(gateLog.lines, (std::vector<std::string>{"TriggerEnter Ball"}));
    sphere->SetEnabled(false);  // the collider switched off: both sides hear the exit, no step needed
    EXPECT_EQ(gateLog.lines.back(), "TriggerExit Ball");
    EXPECT_EQ(ballLog.lines.back(), "TriggerExit Gate");
    Step(3);
    EXPECT_EQ(gateLog.lines.size(), 2u);

    sphere->SetEnabled(true);
    Step();
    EXPECT_EQ(gateLog.lines.back(), "TriggerEnter Ball");
    ball.gameObject().SetActive(false);  // an inactive object hears nothing; the other side does
    EXPECT_EQ(gateLog.lines.back(), "TriggerExit Ball");
    EXPECT_EQ(ballLog.lines.back(), "TriggerEnter Gate");

    ball.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(gateLog.lines.back(), "TriggerEnter Ball");
    Destroy(&ball.gameObject());
    engine.RunFrame(0);
    EXPECT_EQ(gateLog.lines.back(), "TriggerExit Ball");
    EXPECT_EQ(gateLog.Count("TriggerExit Ball"), 3);
    EXPECT_EQ(world.stats().contactPairs, 0u);
}

TEST_F(PhysicsTest, AFallingBodyCallsCollisionEnterOnceAndComesToRestOnABox) {
    BoxCollider& ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& groundLog = *ground.gameObject().AddComponent<ContactLog>();
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    auto& ballLog = *ball.gameObject().AddComponent<ContactLog>();
    Step(250);  // five seconds
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(ball.velocity()), 0.05f);
    EXPECT_EQ(ballLog.lines, (std::vector<std::string>{"CollisionEnter Ground"}));
    EXPECT_EQ(groundLog.lines, (std::vector<std::string>{"CollisionEnter Ball"}));
    ASSERT_TRUE(ballLog.lastCollision);
    const Collision& hit = *ballLog.lastCollision;
    EXPECT_EQ(hit.thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.gameObject(), &ground.gameObject());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_TRUE(Near(hit.normal, Vectors::up, 0.05f));
    EXPECT_TRUE(Near(hit.point, {0, 0, 0}, 0.15f));  // where they met, within a step's travel
    // Dropped from 2.5 m above contact: about 7 m/s, the ground rising towards the ball.
    EXPECT_NEAR(hit.relativeVelocity.y, 7.0f, 0.3f);
    EXPECT_EQ(groundLog.lastCollision->rigidbody(), &ball);
    EXPECT_TRUE(Near(groundLog.lastCollision->normal, Vectors::down, 0.05f));
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(world.stats().awakeBodies, 0u);
    // Moving the ground from under it wakes it; moving the ball itself teleports it.
    ground.transform().SetPosition({0, -1.5f, 0});
    Step(60);
    EXPECT_NEAR(ball.position().y, -0.5f, 0.02f);
    ball.transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_LT(ball.transform().position().y, 5);
    EXPECT_GT(ball.transform().position().y, 4.9f);
}

TEST_F(PhysicsTest, IgnoredPairsNeverCollideNorCall) {
    BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    BoxCollider& basement = Box("Basement", {0, -5.5f, 0}, {10, 1, 10});
    Rigidbody& ball = Ball("Ball", {0, 2, 0});
    auto& ballLog = *ball.gameObject().AddComponent<ContactLog>();
    auto& sphere = *ball.GetComponent<SphereCollider>();
    Physics::IgnoreCollision(sphere, floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, sphere));
    EXPECT_FALSE(Physics::GetIgnoreCollision(basement, sphere));
    Step(200);
    EXPECT_NEAR(ball.position().y, -4.5f, 0.05f);
    EXPECT_EQ(ballLog.lines, (std::vector<std::string>{"CollisionEnter Basement"}));

    // Ignoring a trigger pair that already overlaps: no exit, nothing more.
    BoxCollider& zone = Box("Zone", {0, -4.5f, 0}, {3, 3, 3});
    zone.SetIsTrigger(true);
    Step();
    ASSERT_EQ(ballLog.lines.back(), "TriggerEnter Zone");
    Physics::IgnoreCollision(zone, sphere);
    Step(5);
    EXPECT_EQ(ballLog.lines.back(), "TriggerEnter Zone");

    // Layers: a second ball on layer 9 falls through the basement once 9 and 0 are set apart.
    Physics::IgnoreLayerCollision(9, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
    Rigidbody& ghost = Ball("Ghost", {3, 2, 0});
    ghost.gameObject().SetLayer(9);
    Step(100);
    EXPECT_LT(ghost.position().y, -10);
    EXPECT_EQ(Physics::OverlapSphere({3, -0.5f, 0}, 0.1f).size(), 1u);  // queries still see the floor
}

// ---- bodies ----

TEST_F(PhysicsTest, ExplosionsPushLessWithDistanceAndNothingBeyondTheirRadius) {
    Physics::SetGravity({0, 0, 0});
    std::vector<Rigidbody*> bodies;
    for (float x : {2.0f, 4.0f, 6.0f, 9.0f}) {
        Rigidbody& body = Ball("Crate", {x, 0, 0});
        body.SetMass(2);
        bodies.push_back(&body);
    }
    for (Rigidbody* body : bodies) body->AddExplosionForce(100, {0, 0, 0}, 8, 0, ForceMode::Impulse);
    // Linear fall-off from the nearest surface point (0.5 m short of each centre): 100 × (1 - d / 8) / 2 kg.
    const float expected[] = {50 * (1 - 1.5f / 8), 50 * (1 - 3.5f / 8), 50 * (1 - 5.5f / 8), 0};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->velocity().x, expected[i], 0.05f);
        EXPECT_NEAR(bodies[i]->velocity().y, 0, 1e-4f);
    }
    Step();
    EXPECT_GT(bodies[0]->transform().position().x, 2.5f);
    EXPECT_EQ(bodies[3]->transform().position().x, 9.0f);
    // The upward modifier lowers the blast's centre: the push tilts upwards.
    Rigidbody& lifted = Ball("Lifted", {0, 0, 3});
    lifted.AddExplosionForce(10, {0, 0, 0}, 0, 3, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(lifted.velocity(), Normalized({0, 3, 3}) * 10.0f, 1e-3f));
}

TEST_F(PhysicsTest, ForcesFollowTheirModesAndConstraints) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, pushing a 4 kg body with 8
    } cases[] = {
        {ForceMode::Force, 8.0f / 4 * 0.02f},
        {ForceMode::Acceleration, 8.0f * 0.02f},
        {ForceMode::Impulse, 8.0f / 4},
        {ForceMode::VelocityChange, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Ball("Body", {0, 0, 0});
        body.SetMass(4);
        body.AddForce({8, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f);
        body.gameObject().SetActive(false);
    }
    Rigidbody& rail = Ball("Rail", {0, 10, 0});
    rail.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rail.AddForce({1, 5, 0}, ForceMode::VelocityChange);
    rail.AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    rail.AddForceAtPosition({0, 0, 4}, {1, 10, 0}, ForceMode::Impulse);
    Step(10);
    EXPECT_TRUE(Near(rail.velocity(), {1, 0, 4}));
    EXPECT_TRUE(Near(rail.angularVelocity(), {0, 0, 0}));
    EXPECT_NEAR(rail.transform().position().y, 10, 1e-4f);
}

TEST_F(PhysicsTest, ABodyIsTheCompoundOfTheCollidersBelowIt) {
    BoxCollider& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    (void)ground;
    GameObject& cart = Make("Cart", {0, 3, 0});
    auto& wheel = *Make("Wheel", {2, -1, 0}, &cart.transform()).AddComponent<SphereCollider>();
    cart.AddComponent<BoxCollider>()->SetSize({4, 1, 1});
    Rigidbody& body = *cart.AddComponent<Rigidbody>();  // added after a child collider: takes it in
    EXPECT_EQ(wheel.attachedRigidbody(), &body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 10, 0}, {0, -1, 0}, hit, 20, Physics::AllLayers));
    EXPECT_EQ(hit.collider.Get(), cart.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), &body);
    ASSERT_TRUE(Physics::Raycast({2, -0.9f + 3, 2}, {0, 0, -1}, hit, 20));
    EXPECT_EQ(hit.collider.Get(), &wheel);
    wheel.SetEnabled(false);  // out of the compound at once, and back
    EXPECT_FALSE(Physics::Raycast({2, -0.9f + 3, 2}, {0, 0, -1}, 20));
    wheel.SetEnabled(true);
    wheel.transform().SetLocalScale({2, 2, 2});  // grows in place within the body
    ASSERT_TRUE(Physics::Raycast({2, 2, 2}, {0, 0, -1}, hit, 20));
    EXPECT_EQ(hit.collider.Get(), &wheel);
    EXPECT_NEAR(hit.distance, 1, 1e-3f);
    wheel.transform().SetLocalScale({1, 1, 1});
    Step(200);
    // The wheel, lowest, lands first and the cart tips to rest on it and its box; the wheel stays
    // where the body puts it.
    EXPECT_LT(cart.transform().position().y, 3);
    EXPECT_TRUE(Near(wheel.transform().position(), cart.transform().TransformPoint({2, -1, 0}), 1e-4f));
    EXPECT_TRUE(Near(wheel.bounds().center, wheel.transform().position(), 1e-3f));
    // Without its body the colliders stay where they are, static.
    body.SetEnabled(false);
    EXPECT_EQ(wheel.attachedRigidbody(), nullptr);
    const Vector3 rest = cart.transform().position();
    Step(50);
    EXPECT_EQ(cart.transform().position(), rest);
    ASSERT_TRUE(Physics::Raycast(wheel.transform().position() + Vector3(0, 5, 0), {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider.Get(), &wheel);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndMovePositionAndPushDynamicOnes) {
    GameObject& pusher = Make("Pusher", {-3, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    Rigidbody& kinematic = *pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
    Step(10);
    EXPECT_EQ(pusher.transform().position(), Vector3(-3, 0.5f, 0));  // gravity does not move it
    for (int step = 0; step < 60; ++step) {
        kinematic.MovePosition({-3 + step * 0.1f, 0.5f, 0});
        Step();
    }
    EXPECT_TRUE(Near(pusher.transform().position(), {2.9f, 0.5f, 0}));
    EXPECT_GT(ball.position().x, 3.2f);  // pushed ahead
    pusher.transform().SetPosition({-10, 0.5f, 0});
    EXPECT_TRUE(Near(kinematic.position(), {-10, 0.5f, 0}));
    EXPECT_EQ(HitName({-10, 5, 0}, {0, -1, 0}), "Pusher");
}

TEST_F(PhysicsTest, BoundFieldsTakeEffectByTheNextStep) {
    // What scene data and scripts do: write the bound fields directly.
    struct Setter final : FieldVisitor {
        void Field(std::string_view name, Vector3& value) override {
            if (name == "velocity") value = {3, 0, 0};
        }
        void Field(std::string_view name, bool& value) override {
            if (name == "useGravity") value = false;
        }
    } setter;
    Rigidbody& ball = Ball("Ball", {0, 0, 0});
    Binder binder(setter);
    ball.Bind(binder);
    Step(50);
    EXPECT_TRUE(Near(ball.velocity(), {3, 0, 0}));
    EXPECT_TRUE(Near(ball.transform().position(), {3, 0, 0}, 1e-2f));
}

// ---- the engine's frame and the cost of a step ----

TEST_F(PhysicsTest, TheEngineStepsTheWorldOncePerFixedStepAndNotWhileTimeStands) {
    Rigidbody& ball = Ball("Ball", {0, 100, 0});
    Time::SetFixedDeltaTime(0.01f);
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(ball.velocity().y, -9.81f, 0.1f);
    Time::SetTimeScale(0);
    const Vector3 stopped = ball.transform().position();
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(ball.transform().position(), stopped);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
}

TEST_F(PhysicsTest, StaticSceneryCostsNothingPerStepUntilItMoves) {
    GameObject& ground = Make("Ground", {-50, 0, -50});
    ground.AddComponent<TerrainCollider>()->SetSize({100, 10, 100});
    std::vector<BoxCollider*> rocks;
    for (int i = 0; i < 400; ++i)
        rocks.push_back(&Box("Rock", {-45 + float(i % 20) * 4.5f, 0.5f, -45 + float(i / 20) * 4.5f}));
    Rigidbody& ball = Ball("Ball", {1.2f, 5, 1.2f}, 0.3f);
    Step(10);
    const PhysicsWorld::Stats falling = world.stats();
    EXPECT_EQ(falling.colliders, 402u);
    EXPECT_EQ(falling.syncedLastStep, 0u);   // nothing of the scenery is looked at again
    EXPECT_EQ(falling.writtenLastStep, 1u);  // only the ball goes back to its transform
    EXPECT_LE(falling.broadphasePairs, 2u);  // and only the ball can meet anything
    EXPECT_EQ(falling.awakeBodies, 1u);
    rocks[7]->transform().SetPosition({200, 0, 0});
    Step();
    EXPECT_EQ(world.stats().syncedLastStep, 1u);
    Step();
    EXPECT_EQ(world.stats().syncedLastStep, 0u);
    Step(300);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(world.stats().writtenLastStep, 0u);
}

// ---- scene data ----

TEST(PhysicsSceneDataTest, SceneFilesSetCollidersAndBodiesByTheirFieldNames) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "physics-scene-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    fs::create_directories(fs::path(folder) / "scenes");
    std::ofstream(fs::path(folder) / "scenes" / "Range.json") << R"({"objects": [
      {"name": "Ground", "position": [-10, 0, -10],
       "components": [{"type": "TerrainCollider", "size": [20, 4, 20], "resolution": 2, "heights": [0, 0, 0.5, 0.5]}]},
      {"name": "Ball", "position": [-5, 6, 0], "layer": 15, "components": [
        {"type": "SphereCollider", "radius": 0.25},
        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "constraints": "FreezeRotation", "velocity": [1, 0, 0]}]},
      {"name": "Gate", "position": [3, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 0.5, 0]}]},
      {"name": "Post", "position": [6, 0, 0], "components": [
        {"type": "CapsuleCollider", "enabled": false, "radius": 0.3, "height": 3, "direction": 2, "center": [0, 1, 0]}]},
      {"name": "Sign", "position": [8, 0, 0], "components": [
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [0, 3, 0], [0, 0, 3]], "indices": [0, 1, 2]}]}
    ]})";
    {
        Engine::Options options;
        options.assetRoot = folder;
        Engine engine(options);
        ASSERT_TRUE(SceneManager::LoadScene("Range"));
        engine.RunFrame(0);
        GameObject* ball = GameObject::Find("/Ball");
        ASSERT_TRUE(ball);
        Rigidbody& body = *ball->GetComponent<Rigidbody>();
        EXPECT_EQ(body.mass(), 2);
        EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
        EXPECT_TRUE(GameObject::Find("/Gate")->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_EQ(HitNameOf({3, 5, 0}, {0, -1, 0}, QueryTrigger::Collide), "Gate");
        EXPECT_NEAR(Physics::OverlapSphere({3, 2.4f, 0}, 0.05f).size(), 1u, 0);  // the box is raised by its centre
        EXPECT_EQ(HitNameOf({6, 5, 0}, {0, -1, 0}), "Ground");  // the post is disabled
        EXPECT_EQ(HitNameOf({7, 1, 1}, {1, 0, 0}), "Sign");
        RaycastHit ground;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, ground));
        EXPECT_NEAR(ground.point.y, 1, 1e-3f);  // half way up a 2 m slope
        for (int frame = 0; frame < 180; ++frame) engine.RunFrame(1.0 / 60);
        EXPECT_GT(ball->transform().position().x, -5);  // its starting velocity
        EXPECT_LT(ball->transform().position().y, 5);
        EXPECT_EQ(ball->transform().rotation(), Quaternions::identity);
    }
    fs::remove_all(folder);
}

} // namespace

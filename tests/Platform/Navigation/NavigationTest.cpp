// Navigation: agents walking round obstacles to their destinations, unreachable destinations,
// stop and resume, game time, agents off the mesh, the mesh queries, the disk cache and the
// mesh built from scene data when the scene goes live.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

constexpr double frame = 1.0 / 60;

using TestSupport::TempFolder;

/// A box in the horizontal plane, for "is the agent inside it".
struct Footprint {
    Vector3 center, size;
    bool Contains(const Vector3& p) const {
        return std::abs(p.x - center.x) < size.x * 0.5f && std::abs(p.z - center.z) < size.z * 0.5f;
    }
};

/// Level ground of side metres from the origin, with a surface on it; obstacles go under it.
GameObject* MakeGround(float side, int tileSize = 64) {
    GameObject* ground = GameObject::Create("Ground");
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetHeights(std::vector<float>(9 * 9, 0.0f), 9);
    terrain->SetSize({side, 10, side});
    ground->AddComponent<NavMeshSurface>()->tileSize = tileSize;
    return ground;
}

void AddBox(GameObject* ground, const Footprint& box, float height = 2) {
    GameObject* object = GameObject::Create("Box", &ground->transform());
    object->transform().SetPosition({box.center.x, height * 0.5f, box.center.z});
    object->AddComponent<BoxCollider>()->SetSize({box.size.x, height, box.size.z});
}

NavMeshAgent* MakeAgent(const std::string& name, const Vector3& at) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(at);
    return object->AddComponent<NavMeshAgent>();
}

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
float FlatDistance(const Vector3& a, const Vector3& b) { return Distance(Flat(a), Flat(b)); }

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    /// Runs frames until done() holds or the time is up; returns whether it held.
    template <class Done>
    bool RunUntil(double seconds, Done done) {
        for (long i = std::lround(seconds / frame); i > 0; --i) {
            engine.RunFrame(frame);
            if (done()) return true;
        }
        return false;
    }
    void Run(double seconds) {
        RunUntil(seconds, [] { return false; });
    }

    Engine engine;
};

// ---- walking ----

TEST_F(NavigationTest, AgentWalksRoundABoxAndStopsWithinStoppingDistance) {
    GameObject* ground = MakeGround(40, 32);  // several tiles, the box across their borders
    const Footprint box{{20, 0, 20}, {8, 0, 8}};
    AddBox(ground, box);
    NavMeshAgent* agent = MakeAgent("Walker", {20, 0, 8});
    agent->stoppingDistance = 0.5f;
    const Vector3 goal{20, 0, 32};

    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // Round the box is longer than straight through it.
    EXPECT_GT(agent->remainingDistance(), 24.5f);

    float widest = 0;
    bool inside = false;
    const bool arrived = RunUntil(20, [&] {
        const Vector3 at = agent->transform().position();
        inside = inside || box.Contains(at);
        widest = std::max(widest, std::abs(at.x - box.center.x));
        return agent->arrived() && glm::length(agent->velocity()) < 0.01f;
    });
    const Vector3 end = agent->transform().position();
    EXPECT_TRUE(arrived) << "stuck at " << end.x << ", " << end.z;
    EXPECT_FALSE(inside);
    EXPECT_GT(widest, box.size.x * 0.5f + 0.2f) << "it went round, clear of the box";
    EXPECT_LE(FlatDistance(end, goal), agent->stoppingDistance + 0.05f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(end.y, 0, 0.2f) << "on the ground";
    EXPECT_GT(agent->transform().forward().z, 0.5f) << "facing the way it went";
}

TEST_F(NavigationTest, WalledOffDestinationGivesAPartialPathThatEndsOutside) {
    GameObject* ground = MakeGround(40);
    // A closed pen round (30, 30): walls 1 m thick, 3 m high, 10 m outside.
    const Footprint pen{{30, 0, 30}, {10, 0, 10}};
    AddBox(ground, {{30, 0, 25}, {11, 0, 1}}, 3);
    AddBox(ground, {{30, 0, 35}, {11, 0, 1}}, 3);
    AddBox(ground, {{25, 0, 30}, {1, 0, 11}}, 3);
    AddBox(ground, {{35, 0, 30}, {1, 0, 11}}, 3);
    NavMeshAgent* agent = MakeAgent("Walker", {8, 0, 8});
    const Vector3 goal{30, 0, 30};

    NavMeshPath path;
    ASSERT_TRUE(Navigation::Get().CalculatePath({8, 0, 8}, goal, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_FALSE(pen.Contains(path.corners.back()));

    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    bool inside = false;
    const bool stopped = RunUntil(20, [&] {
        inside = inside || pen.Contains(agent->transform().position());
        return agent->arrived() && glm::length(agent->velocity()) < 0.01f;
    });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(inside);
    // It waits at the wall nearest to the goal, not somewhere on the far side.
    EXPECT_LT(FlatDistance(agent->transform().position(), goal), 8.0f);
}

TEST_F(NavigationTest, StoppedAgentHoldsItsPlaceAndResumesToTheSameDestination) {
    MakeGround(40);
    NavMeshAgent* agent = MakeAgent("Walker", {5, 0, 5});
    const Vector3 goal{35, 0, 35};
    ASSERT_TRUE(agent->SetDestination(goal));
    Run(1);
    agent->Stop();
    EXPECT_TRUE(agent->isStopped);
    Run(1);  // slows to a stand
    const Vector3 held = agent->transform().position();
    Run(1);
    EXPECT_LT(Distance(agent->transform().position(), held), 1e-3f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(FlatDistance(held, goal), 20.0f);

    agent->Resume();
    EXPECT_TRUE(RunUntil(20, [&] { return agent->arrived(); }));
    EXPECT_LE(FlatDistance(agent->transform().position(), goal), 0.1f);

    // The field alone stops it too, as a script's `set` does.
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    Run(0.5);
    agent->isStopped = true;
    Run(1);
    const Vector3 again = agent->transform().position();
    Run(0.5);
    EXPECT_LT(Distance(agent->transform().position(), again), 1e-3f);
}

TEST_F(NavigationTest, AgentSpeedFollowsTheTimeScale) {
    MakeGround(200, 128);
    struct Case {
        float timeScale;
        float metres;  // over one real second at speed 2
    };
    for (const Case c : {Case{1, 2}, Case{0.5f, 1}, Case{0.08f, 0.16f}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeScale);
        NavMeshAgent* agent = MakeAgent("Runner", {10, 0, 100});
        agent->speed = 2;
        agent->acceleration = 1000;
        ASSERT_TRUE(agent->SetDestination({190, 0, 100}));
        Run(0.5);  // up to speed
        Time::SetTimeScale(c.timeScale);
        const Vector3 from = agent->transform().position();
        Run(1);
        EXPECT_NEAR(Distance(agent->transform().position(), from), c.metres, 0.02f);
        Time::SetTimeScale(1);
        agent->SetEnabled(false);
    }
}

TEST_F(NavigationTest, AgentOffTheMeshSaysSoOnceAndRefusesDestinations) {
    MakeGround(40);
    NavMeshAgent* floater = MakeAgent("Floater", {20, 10, 20});  // 10 m above the ground
    EXPECT_FALSE(floater->isOnNavMesh());
    EXPECT_FALSE(floater->SetDestination({30, 0, 30}));
    EXPECT_FALSE(floater->hasPath());
    Run(0.5);
    EXPECT_EQ(Log::CountContaining("Floater"), 1u);
    EXPECT_EQ(floater->transform().position(), Vector3(20, 10, 20)) << "left where it was";

    // Moved down to the ground, it joins the mesh by itself.
    floater->transform().SetPosition({20, 0, 20});
    Run(0.1);
    EXPECT_TRUE(floater->isOnNavMesh());
    EXPECT_TRUE(floater->SetDestination({30, 0, 30}));

    // Warp refuses a point nowhere near the mesh and keeps the agent where it was.
    EXPECT_FALSE(floater->Warp({500, 0, 500}));
    EXPECT_TRUE(floater->isOnNavMesh());
    EXPECT_TRUE(floater->Warp({5, 0, 5}));
    EXPECT_FALSE(floater->hasPath());
    EXPECT_LT(FlatDistance(floater->transform().position(), {5, 0, 5}), 0.01f);
    // A destination nowhere near the mesh is refused.
    EXPECT_FALSE(floater->SetDestination({500, 0, 500}));
}

TEST_F(NavigationTest, QueriesOnTheMesh) {
    GameObject* ground = MakeGround(40);
    AddBox(ground, {{20, 0, 20}, {4, 0, 4}});
    Navigation& navigation = Navigation::Get();

    NavMeshHit hit;
    ASSERT_TRUE(navigation.SamplePosition({10, 1.5f, 10}, hit, 2));
    EXPECT_LT(Distance(hit.position, {10, 0, 10}), 0.15f);
    EXPECT_FALSE(navigation.SamplePosition({10, 5, 10}, hit, 2)) << "too far above";
    EXPECT_FALSE(navigation.SamplePosition({20, 0, 20}, hit, 1)) << "inside the box";

    // A ray at the box stops at the edge kept clear of it (half a metre of agent radius).
    EXPECT_TRUE(navigation.Raycast({10, 0, 20}, {30, 0, 20}, hit));
    EXPECT_NEAR(hit.position.x, 17.5f, 0.3f);
    EXPECT_LT(hit.normal.x, -0.9f);
    EXPECT_FALSE(navigation.Raycast({10, 0, 10}, {30, 0, 10}, hit)) << "open ground";

    NavMeshPath path;
    EXPECT_FALSE(navigation.CalculatePath({10, 0, 10}, {10, 30, 10}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    ASSERT_TRUE(navigation.CalculatePath({20, 0, 10}, {20, 0, 30}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 3u) << "a bend round the box";
    EXPECT_GT(path.Length(), 20.0f);
}

// ---- building ----

/// The same level each time: ground with a few boxes.
void MakeLevel() {
    GameObject* ground = MakeGround(120, 64);
    for (int i = 0; i < 6; ++i) AddBox(ground, {{15.0f + 17 * i, 0, 40.0f + 7 * i}, {5, 0, 9}});
}

struct BuildResult {
    Navigation::BuildReport report;
    std::vector<Vector3> corners;
};

BuildResult BuildLevel(const std::string& dataDir, int threads) {
    Engine::Options options;
    options.dataDir = dataDir;
    Engine engine(options);
    Navigation& navigation = Navigation::Get();
    navigation.SetBuildThreads(threads);
    MakeLevel();
    navigation.Build();
    BuildResult result{navigation.lastBuild(), {}};
    NavMeshPath path;
    navigation.CalculatePath({5, 0, 5}, {115, 0, 115}, path);
    result.corners = path.corners;
    return result;
}

// Each build below runs in an engine of its own, as a game started twice would.
TEST(NavigationBuildTest, SecondBuildOfTheSameGeometryReadsTheDiskCache) {
    Log::Clear();
    TempFolder data;
    const BuildResult first = BuildLevel(data.root.string(), 2);
    EXPECT_FALSE(first.report.fromCache);
    EXPECT_GT(first.report.tiles, 1);
    EXPECT_GT(first.report.polygons, 0);
    EXPECT_EQ(first.report.threads, 2);
    EXPECT_TRUE(first.report.error.empty()) << first.report.error;
    const fs::path cached = data.root / "navcache";
    ASSERT_EQ(std::distance(fs::directory_iterator(cached), fs::directory_iterator()), 1);

    const BuildResult second = BuildLevel(data.root.string(), 2);
    EXPECT_TRUE(second.report.fromCache);
    EXPECT_EQ(second.report.hash, first.report.hash);
    EXPECT_EQ(second.report.polygons, first.report.polygons);
    EXPECT_EQ(second.corners, first.corners);

    // A damaged file is built again (and said so), with the same result.
    const fs::path file = fs::directory_iterator(cached)->path();
    fs::resize_file(file, fs::file_size(file) / 2);
    const BuildResult third = BuildLevel(data.root.string(), 2);
    EXPECT_FALSE(third.report.fromCache);
    EXPECT_EQ(third.corners, first.corners);
    EXPECT_EQ(Log::CountContaining("damaged navigation cache"), 1u);
}

TEST(NavigationBuildTest, BuildDoesNotDependOnTheThreadCountAndSkipsTheCacheWithoutADataFolder) {
    const BuildResult one = BuildLevel("", 1);
    const BuildResult many = BuildLevel("", 6);
    EXPECT_FALSE(many.report.fromCache);
    EXPECT_EQ(one.report.hash, many.report.hash);
    EXPECT_EQ(one.report.polygons, many.report.polygons);
    EXPECT_EQ(one.corners, many.corners);
    ASSERT_FALSE(one.corners.empty());
    EXPECT_LT(Distance(one.corners.back(), {115, 0, 115}), 0.2f);
}

TEST_F(NavigationTest, MeshFollowsSurfacesComingAndGoing) {
    GameObject* ground = MakeGround(40);
    // A herd larger than the crowd's first size, standing on a grid 3 m apart.
    std::vector<NavMeshAgent*> herd;
    for (int i = 0; i < 100; ++i) {
        const auto row = static_cast<float>(i / 10), column = static_cast<float>(i % 10);
        herd.push_back(MakeAgent("Deer", {5 + 3 * column, 0, 5 + 3 * row}));
    }
    NavMeshAgent* agent = MakeAgent("Walker", {10, 0, 10});
    ASSERT_TRUE(agent->SetDestination({30, 0, 30}));
    Run(0.5);
    // The level goes away: its mesh with it.
    ground->SetActive(false);
    Run(0.1);
    EXPECT_FALSE(Navigation::Get().hasMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
    // It comes back: the agent carries on to where it was going.
    ground->SetActive(true);
    Run(0.1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(std::count_if(herd.begin(), herd.end(), [](NavMeshAgent* deer) { return deer->isOnNavMesh(); }), 100);
    EXPECT_TRUE(RunUntil(30, [&] { return agent->arrived(); }));
}

// ---- scene data ----

TEST(NavigationSceneTest, SceneFromDataHasItsMeshAsItGoesLive) {
    TempFolder assets;
    fs::create_directories(assets.root / "scenes");
    // The agent comes first in the file, before the ground it stands on has been activated.
    std::ofstream(assets.root / "scenes" / "Meadow.json") << R"({"objects": [
      {"name": "Deer", "position": [5, 0, 5],
       "components": [{"type": "NavMeshAgent", "speed": 6, "angularSpeed": 360, "acceleration": 60,
                       "stoppingDistance": 1, "radius": 0.4, "height": 1.5, "autoBraking": false,
                       "updateRotation": false}]},
      {"name": "Ground",
       "components": [{"type": "TerrainCollider", "size": [30, 5, 30]},
                      {"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.5, "maxSlope": 30,
                       "stepHeight": 0.3, "cellSize": 0.2, "tileSize": 64, "layerMask": -1,
                       "primitivesWalkable": true}],
       "children": [{"name": "Rock", "position": [15, 0.5, 15],
                     "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]}]}
    ]})";
    Engine::Options options;
    options.assetRoot = assets.root.string();
    Engine engine(options);
    ASSERT_EQ(engine.scenes.LoadNow("Meadow"), "");

    auto* agent = GameObject::Find("/Deer")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->speed, 6);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 60);
    EXPECT_EQ(agent->stoppingDistance, 1);
    EXPECT_FLOAT_EQ(agent->radius, 0.4f);
    EXPECT_FLOAT_EQ(agent->height, 1.5f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FALSE(agent->updateRotation);
    auto* surface = GameObject::Find("/Ground")->GetComponent<NavMeshSurface>();
    EXPECT_FLOAT_EQ(surface->cellSize, 0.2f);
    EXPECT_EQ(surface->tileSize, 64);
    EXPECT_TRUE(surface->primitivesWalkable);

    // A walkable rock: its top (1 m up, too high to step onto) is mesh of its own.
    NavMeshHit hit;
    ASSERT_TRUE(Navigation::Get().SamplePosition({15, 1.2f, 15}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 1, 0.15f);
    NavMeshPath path;
    ASSERT_TRUE(Navigation::Get().CalculatePath({5, 0, 5}, {15, 1, 15}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    ASSERT_TRUE(agent->SetDestination({25, 0, 5}));
    for (int i = 0; i < 600 && !agent->arrived(); ++i) engine.RunFrame(frame);
    EXPECT_TRUE(agent->arrived());
    EXPECT_LE(FlatDistance(agent->transform().position(), {25, 0, 5}), 1.05f);
    EXPECT_EQ(glm::length(agent->velocity()), 0) << "no braking: it stops dead";
}

} // namespace

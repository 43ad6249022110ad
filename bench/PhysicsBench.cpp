// The physical world's costs: a closest ray into a hunting ground of 2,000 colliders on a terrain
// (against testing every collider in turn, over reaches from 2.5 m to 1 km, with the engine's terrain
// walk and the physics library's), and a physics
// step of such a level with its scenery static, or wrongly left dynamic (a Rigidbody on every piece).
#include "BenchTerrain.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Platform;

constexpr float groundSize = 1000;  // metres a side
constexpr int sceneryCount = 2000;

struct Shot {
    Vector3 origin, direction;
};

/// Rolling ground with rocks, trees and bushes on it; optionally a Rigidbody on each piece of scenery.
struct HuntingGround {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    TerrainCollider* terrain = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Transform*> animals;   // moved every step, like path movers do (no Rigidbody)
    std::vector<Rigidbody*> crates;    // a few real bodies, nudged now and then
    std::vector<Shot> rays;    // from eye height, level or a little up or down
    std::vector<Shot> aimed;   // from a raised hide at a point on the ground 30 to 300 m away
    std::mt19937 random{20240611};

    explicit HuntingGround(bool dynamicScenery = false) {
        MakeTerrain();
        for (int i = 0; i < sceneryCount; ++i) AddScenery(i, dynamicScenery);
        for (int i = 0; i < 20; ++i) AddAnimal();
        for (int i = 0; i < 10; ++i) AddCrate();
        MakeRays();
    }
    /// Lets the level run for a while, as it would before the first shot.
    HuntingGround& Settled() {
        for (int step = 0; step < 100; ++step) Step(step);
        return *this;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    Vector3 OnGround(float x, float z, float lift) const { return {x, terrain->SampleHeight({x, 0, z}) + lift, z}; }

    void MakeTerrain() {
        terrain = BenchSupport::MakeRollingTerrain(groundSize);
        colliders.push_back(terrain);
    }

    void AddScenery(int index, bool dynamic) {
        const float x = Uniform(-480, 480), z = Uniform(-480, 480);
        GameObject& piece = *GameObject::Create("Scenery");
        piece.SetLayer(index % 3 == 0 ? 1 : 0);
        Collider* collider = nullptr;
        switch (index % 5) {
            case 0: case 1: case 2: {  // rocks and huts
                const Vector3 size(Uniform(0.5f, 4), Uniform(0.5f, 3), Uniform(0.5f, 4));
                auto* box = piece.AddComponent<BoxCollider>();
                box->SetSize(size);
                piece.transform().SetPositionAndRotation(OnGround(x, z, size.y / 2),
                                                         Quaternions::FromEuler({0, Uniform(0, 360), 0}));
                collider = box;
                break;
            }
            case 3: {  // tree trunks
                auto* trunk = piece.AddComponent<CapsuleCollider>();
                trunk->SetRadius(Uniform(0.2f, 0.5f));
                trunk->SetHeight(Uniform(4, 9));
                piece.transform().SetPosition(OnGround(x, z, trunk->height() / 2));
                collider = trunk;
                break;
            }
            default: {  // bushes
                auto* bush = piece.AddComponent<SphereCollider>();
                bush->SetRadius(Uniform(0.4f, 1.2f));
                piece.transform().SetPosition(OnGround(x, z, bush->radius()));
                collider = bush;
            }
        }
        if (dynamic) piece.AddComponent<Rigidbody>()->SetMass(50);
        colliders.push_back(collider);
    }

    void AddAnimal() {
        GameObject& animal = *GameObject::Create("Deer");
        animal.SetLayer(15);
        auto* body = animal.AddComponent<CapsuleCollider>();
        body->SetDirection(2);
        body->SetRadius(0.4f);
        body->SetHeight(1.6f);
        GameObject& head = *GameObject::Create("Head", &animal.transform());
        head.transform().SetLocalPosition({0, 0.5f, 0.9f});
        head.SetTag("Head");
        head.AddComponent<SphereCollider>()->SetRadius(0.2f);
        animal.transform().SetPosition(OnGround(Uniform(-400, 400), Uniform(-400, 400), 1));
        animals.push_back(&animal.transform());
        colliders.push_back(body);
        colliders.push_back(head.GetComponent<SphereCollider>());
    }

    void AddCrate() {
        GameObject& crate = *GameObject::Create("Crate");
        crate.AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        crate.transform().SetPosition(OnGround(Uniform(-50, 50), Uniform(-50, 50), 3));
        crates.push_back(crate.AddComponent<Rigidbody>());
        colliders.push_back(crate.GetComponent<BoxCollider>());
    }

    /// Shots as a hunter takes them: from eye height, any heading, level or a little up or down.
    void MakeRays() {
        for (int i = 0; i < 4096; ++i) {
            const Vector3 origin = OnGround(Uniform(-400, 400), Uniform(-400, 400), 1.7f);
            const float yaw = Uniform(0, 2 * Mathf::PI), pitch = Uniform(-8, 3) * Mathf::Deg2Rad;
            rays.push_back({origin, {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)}});
            const Vector3 hide = OnGround(Uniform(-300, 300), Uniform(-300, 300), Uniform(4, 12));
            const float bearing = Uniform(0, 2 * Mathf::PI), range = Uniform(30, 300);
            const Vector3 target = OnGround(hide.x + std::sin(bearing) * range, hide.z + std::cos(bearing) * range, 0.8f);
            aimed.push_back({hide, Normalized(target - hide)});
        }
    }

    void Step(int step) {
        for (std::size_t i = 0; i < animals.size(); ++i) {
            Transform& animal = *animals[i];
            const float turn = 0.01f * (1 + i % 3);
            animal.SetPositionAndRotation(animal.position() + animal.forward() * 0.1f,
                                          animal.rotation() * Quaternions::AngleAxis(turn * Mathf::Rad2Deg, Vectors::up));
        }
        if (step % 25 == 0)
            for (Rigidbody* crate : crates) crate->AddForce({Uniform(-1, 1), 3, Uniform(-1, 1)}, ForceMode::VelocityChange);
        PhysicsWorld::Get().PhysicsStep();
    }
};

void BM_RaycastClosest(benchmark::State& state) {
    HuntingGround ground;
    ground.Settled();
    const float reach = static_cast<float>(state.range(0)) / 10;
    const std::vector<Shot>& shots = state.range(1) ? ground.aimed : ground.rays;
    PhysicsWorld::Get().SetLibraryTerrainRays(state.range(2) != 0);
    std::size_t next = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Shot& ray = shots[next++ % shots.size()];
        hits += Physics::Raycast(ray.origin, ray.direction, hit, reach);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
// The reach series (2.5 m to 1 km) shows how the ray's cost grows; at 600 m, from eye height and
// aimed from a raised hide, beside the physics library's own terrain walk.
BENCHMARK(BM_RaycastClosest)
    ->ArgsProduct({{25, 500, 2000, 6000, 10000}, {0}, {0}})
    ->Args({6000, 1, 0})
    ->Args({6000, 0, 1})
    ->Args({6000, 1, 1})
    ->ArgNames({"decimetres", "aimed", "library"});

/// The same closest ray found by asking every collider in turn: what the world's tree saves.
void BM_RaycastEveryColliderInALoop(benchmark::State& state) {
    HuntingGround ground;
    ground.Settled();
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        const Shot& ray = ground.rays[next++ % ground.rays.size()];
        RaycastHit nearest, hit;
        nearest.distance = 600;
        bool found = false;
        for (Collider* collider : ground.colliders)
            if (collider->Raycast(ray.origin, ray.direction, hit, nearest.distance)) {
                nearest = hit;
                found = true;
            }
        hits += found;
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
    state.counters["colliders"] = double(ground.colliders.size());
}
BENCHMARK(BM_RaycastEveryColliderInALoop);

/// One physics step of the level: 20 animals moved every step, 10 crates nudged every half second.
/// Argument: 0 = the first five seconds after the level starts, 1 = once it has run for twenty.
void StepLevel(benchmark::State& state, bool dynamicScenery) {
    HuntingGround ground(dynamicScenery);
    int step = 0;
    if (state.range(0) == 1)
        for (; step < 1000; ++step) ground.Step(step);
    for (auto _ : state) ground.Step(step++);
    const PhysicsWorld::Stats stats = PhysicsWorld::Get().stats();
    state.counters["awake bodies"] = double(stats.awakeBodies);
    state.counters["pairs"] = double(stats.broadphasePairs);
    state.counters["synced"] = double(stats.syncedLastStep);
}
void BM_StepStaticScenery(benchmark::State& state) { StepLevel(state, false); }
void BM_StepSceneryLeftDynamic(benchmark::State& state) { StepLevel(state, true); }
BENCHMARK(BM_StepStaticScenery)->Arg(0)->Arg(1)->ArgName("settled")->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepSceneryLeftDynamic)->Arg(0)->Arg(1)->ArgName("settled")->Iterations(250)->Unit(benchmark::kMicrosecond);

} // namespace

// Navigation: building the mesh of a 512 x 512 m hunting ground with 300 obstacles on two
// threads (goal: under 1 s), reading the same mesh back from the disk cache (goal: a fiftieth
// of that, 20 ms), and one frame of a herd of 200 agents walking it (goal: under 1 ms).
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/TerrainCollider.h"

#include "BenchTerrain.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

constexpr float side = 512;
constexpr int obstacles = 300;
constexpr int buildThreads = 2;

/// Nudges one obstacle between two places, so that each build sees new geometry.
void Nudge(GameObject& ground, long step) {
    Transform& box = *ground.transform().GetChild(0);
    Vector3 at = box.position();
    at.x += step % 2 == 0 ? 0.5f : -0.5f;
    box.SetPosition(at);
}

void ReportBuild(benchmark::State& state, const Navigation& navigation) {
    const Navigation::BuildReport& report = navigation.lastBuild();
    state.counters["tiles"] = report.tiles;
    state.counters["polygons"] = report.polygons;
    state.counters["threads"] = report.threads;
}

void BM_NavMeshBuild512m300Obstacles(benchmark::State& state) {
    Engine engine;
    Navigation& navigation = Navigation::Get();
    navigation.SetBuildThreads(buildThreads);
    GameObject* ground = BenchSupport::MakeHuntingGround(side, obstacles);
    long step = 0;
    for (auto _ : state) {
        Nudge(*ground, step++);
        navigation.Build();
        if (navigation.lastBuild().fromCache || navigation.lastBuild().reused || !navigation.hasMesh())
            state.SkipWithError("the mesh was not built");
    }
    ReportBuild(state, navigation);
}
BENCHMARK(BM_NavMeshBuild512m300Obstacles)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_NavMeshFromDiskCache512m300Obstacles(benchmark::State& state) {
    std::string folder = (fs::temp_directory_path() / "navbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
    {
        Engine::Options options;
        options.dataDir = folder;
        Engine engine(options);
        Navigation& navigation = Navigation::Get();
        navigation.SetBuildThreads(buildThreads);
        GameObject* ground = BenchSupport::MakeHuntingGround(side, obstacles);
        // Both placements of the nudged obstacle are built once, then only read back.
        for (long step = 0; step < 2; ++step) {
            Nudge(*ground, step);
            navigation.Build();
        }
        long step = 0;
        for (auto _ : state) {
            Nudge(*ground, step++);
            navigation.Build();
            if (!navigation.lastBuild().fromCache) state.SkipWithError("the mesh was not read from the cache");
        }
        ReportBuild(state, navigation);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_NavMeshFromDiskCache512m300Obstacles)->Unit(benchmark::kMillisecond)->UseRealTime();

/// 200 agents in a herd, each heading for its own point across the ground; every frame of the
/// measure steps them all (steering, avoidance, moving and turning their objects).
void BM_Crowd200AgentsOneFrame(benchmark::State& state) {
    Engine engine;
    Navigation& navigation = Navigation::Get();
    const auto* terrain = BenchSupport::MakeHuntingGround(side, obstacles)->GetComponent<TerrainCollider>();
    navigation.Build();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> start(200, 280), across(60, side - 60);
    const auto goal = [&] {
        const Vector3 point{across(random), 0, across(random)};
        return Vector3(point.x, terrain->SampleHeight(point), point.z);
    };
    std::vector<NavMeshAgent*> agents;
    while (agents.size() < 200) {
        NavMeshHit hit;
        if (!navigation.SamplePosition({start(random), 10, start(random)}, hit, 20)) continue;
        GameObject* deer = GameObject::Create("Deer");
        deer->transform().SetPosition(hit.position);
        agents.push_back(deer->AddComponent<NavMeshAgent>());
    }
    for (NavMeshAgent* agent : agents) agent->SetDestination(goal());
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);  // under way
    long frame = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        if (++frame % 120 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* agent : agents)
                if (!agent->hasPath() || agent->arrived()) agent->SetDestination(goal());
            state.ResumeTiming();
        }
    }
    int walking = 0;
    for (NavMeshAgent* agent : agents) walking += glm::length(agent->velocity()) > 0.5f;
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["walking"] = walking;  // at the end
}
BENCHMARK(BM_Crowd200AgentsOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

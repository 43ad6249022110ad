// Particle effects as the game uses them: 20 looping systems (smoke, dust, rain) of 200 live
// particles each, stepped once a frame by the engine, in world space with gravity.
// Counters: particles (live at the end) and allocs/frame (heap allocations per frame once running;
// the goal is zero: every system keeps a fixed pool).
#include "AllocationCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Platform;

constexpr int systemCount = 20;
constexpr double frameStep = 1.0 / 60.0;

void BM_Particles20Systems4kParticlesFrame(benchmark::State& state) {
    Engine engine;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < systemCount; ++i) {
        GameObject* object = GameObject::Create("Smoke");
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->maxParticles = 200;
        system->startLifetime = 2;
        system->emission.rateOverTime = 100;  // 200 live once warm
        system->emission.bursts = {{0.5f, 20, 2, 0.25f}};
        system->shape.shapeType = ParticleSystemShapeType::Sphere;
        system->simulationSpace = ParticleSystemSimulationSpace::World;
        system->gravityModifier = 0.2f;
        object->transform().SetPosition({static_cast<float>(i), 0, 0});
        object->SetActive(true);
        systems.push_back(system);
    }
    for (int i = 0; i < 180; ++i) engine.RunFrame(frameStep);  // 3 s: every pool full and recycling
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(frameStep);
    state.counters["allocs/frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    int live = 0;
    for (const ParticleSystem* system : systems) live += system->particleCount();
    state.counters["particles"] = live;
}
BENCHMARK(BM_Particles20Systems4kParticlesFrame)->Unit(benchmark::kMicrosecond);

} // namespace

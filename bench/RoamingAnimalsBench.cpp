// Free-roaming animals: one whole engine frame of 200 of them on a 512 x 512 m hunting ground with
// 300 obstacles (goal: under 2 ms on 2 cores). Their agents walk the crowd and their behaviours run
// their decision clocks, distance refreshes and picks among 40 waypoints: a fifth charge the hunter
// at the centre, the rest wander, half of those keeping 50 m off.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/Camera.h"
#include "Support/TestLevelHost.h"
#include "Targets/AdvancedAnimalBehaviour.h"

#include "BenchTerrain.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr float side = 512;
constexpr int animals = 200;
constexpr int waypointCount = 40;

AIType TemperamentOf(int index) {
    if (index % 5 == 0) return AIType::Agressive;
    return index % 2 == 0 ? AIType::Defencive : AIType::DefenciveBasedOnPlayerDistance;
}

void BM_Roaming200AnimalsOneFrame(benchmark::State& state) {
    Engine engine;
    Navigation& navigation = Navigation::Get();
    const auto* terrain = BenchSupport::MakeHuntingGround(side, 300)->GetComponent<TerrainCollider>();
    navigation.Build();
    const auto onGround = [&](float x, float z) { return Vector3(x, terrain->SampleHeight({x, 0, z}), z); };

    auto* hub = GameObject::Create("Hub")->AddComponent<TestLevelHost>();
    hub->Register();
    GameObject* eye = GameObject::Create("Eye");
    eye->transform().SetPosition(onGround(side / 2, side / 2) + Vector3(0, 1.6f, 0));
    hub->playerCamera = eye->AddComponent<Camera>();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(30, side - 30);
    for (int i = 0; i < waypointCount; ++i) {
        GameObject* waypoint = GameObject::Create("Waypoint" + std::to_string(i));
        waypoint->transform().SetPosition(onGround(across(random), across(random)));
        hub->waypoints.push_back(&waypoint->transform());
    }

    std::vector<AdvancedAnimalBehaviour*> herd;
    while (static_cast<int>(herd.size()) < animals) {
        NavMeshHit hit;
        if (!navigation.SamplePosition(onGround(across(random), across(random)), hit, 5)) continue;
        GameObject* animal = GameObject::Create("Animal" + std::to_string(herd.size()));
        animal->transform().SetPosition(hit.position);
        auto* agent = animal->AddComponent<NavMeshAgent>();
        agent->SetEnabled(false);
        auto* behaviour = animal->AddComponent<AdvancedAnimalBehaviour>();
        behaviour->behaviourType = TemperamentOf(static_cast<int>(herd.size()));
        behaviour->_walkSpeed = 1.5f;
        behaviour->_runSpeed = 7;
        behaviour->startAnimState = AnimalAnimEnum::Walk;
        herd.push_back(behaviour);
    }
    Random::Seed(3);
    engine.RunFrame(1.0 / 60);
    for (AdvancedAnimalBehaviour* behaviour : herd) behaviour->startAnimalBehaviour();
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);  // under way
    // A charger at the hunter "kills" him every frame (the stand-in hub ends no level): the list of
    // them is emptied now and then, outside the measure.
    std::set<GameObject*> arrived;
    long frame = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        if (++frame % 600 == 0) {
            state.PauseTiming();
            arrived.insert(hub->playerKilledBy.begin(), hub->playerKilledBy.end());
            hub->playerKilledBy.clear();
            state.ResumeTiming();
        }
    }
    arrived.insert(hub->playerKilledBy.begin(), hub->playerKilledBy.end());
    int walking = 0;
    for (const AdvancedAnimalBehaviour* behaviour : herd) walking += glm::length(behaviour->navAgent->velocity()) > 0.5f;
    state.counters["animals"] = animals;
    state.counters["walking"] = walking;  // at the end
    state.counters["chargersArrived"] = static_cast<double>(arrived.size());
}
BENCHMARK(BM_Roaming200AnimalsOneFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

} // namespace

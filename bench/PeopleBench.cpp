// A crowd level: 100 people from the city templates (passers-by of every kind and marked criminals)
// walking their own loops with their clips playing, and one whole headless engine frame timed.
#include "ShippedAssets.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Targets/CharacterBehaviour.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Platform;

constexpr int crowdSize = 100;

constexpr double frameStep = 1.0 / 60;

/// A 12-point loop round (cx, cz).
std::vector<Vector3> Loop(float cx, float cz, float radius) {
    std::vector<Vector3> points;
    for (int k = 0; k < 12; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 12;
        points.push_back({cx + radius * std::sin(a), 0.06f, cz + radius * std::cos(a)});
    }
    return points;
}

void BM_Crowd100PeopleWalkingOneFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>(Engine::Options{.assetRoot = BenchSupport::ShippedAssetRoot()});
    SceneLoader::ClearTemplates();
    GeneratedContent::RegisterAll();
    const std::array<const char*, 6> kinds = {"CityCivilian", "CityCivilianWoman", "CityReader",
                                              "CityPolice", "CityBusinessman", "CityCriminal"};
    for (int i = 0; i < crowdSize; ++i) {
        std::string error;
        GameObject* original = SceneLoader::LoadTemplate(
            std::string("prefabs/targets/city/") + kinds[static_cast<std::size_t>(i) % kinds.size()] + ".json", error);
        if (!original) {
            state.SkipWithError(error.c_str());
            return;
        }
        GameObject* route = GameObject::Create("Route" + std::to_string(i));
        auto* loop = route->AddComponent<WaypointRoute>();
        loop->closed = true;
        loop->points = Loop(static_cast<float>(i % 10) * 12, static_cast<float>(i / 10) * 12, 4);
        GameObject* person = Instantiator::Instantiate(*original);
        person->transform().SetPosition(loop->points[0]);
        auto* mover = person->GetComponent<PathMover>();
        mover->route = loop;
        mover->loopType = PathLoopType::Loop;
        person->GetComponent<CharacterBehaviour>()->timeBeforeWalk = 0;
        person->GetComponent<CharacterBehaviour>()->startCharacterBehaviour();
    }
    for (int frame = 0; frame < 120; ++frame) engine->RunFrame(frameStep);  // every idle start is walking now
    for (auto _ : state) engine->RunFrame(frameStep);
    state.counters["people"] = crowdSize;
}
BENCHMARK(BM_Crowd100PeopleWalkingOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

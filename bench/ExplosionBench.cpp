// A chain of 30 shipped fuel barrels, 3 m apart with no fuse, set off by one hit: all 30 blasts (each
// collecting what is in its reach, casting its line-of-sight rays, damaging the neighbours and
// throwing 20 loose crates) go off within the one engine frame that is timed. Its goal is a frame of
// simulation, 16 ms.
#include "ShippedAssets.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Targets/ExplosiveObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr int chainLength = 30;
constexpr int looseCrates = 20;
constexpr double frameStep = 1.0 / 60;

/// The barrels in a row along +Z and loose crates beside them, on a ground slab.
struct Chain {
    std::vector<GameObject*> roots;
    std::vector<ExplosiveObject*> barrels;

    Chain(const GameObject& barrel, Engine& engine) {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 45});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 120});
        roots.push_back(ground);
        for (int i = 0; i < chainLength; ++i) {
            GameObject* copy = Instantiator::Instantiate(barrel);
            copy->transform().SetPosition({0, 0, 3.0f * static_cast<float>(i)});
            auto* explosive = copy->GetComponentInChildren<ExplosiveObject>();
            explosive->damageDelay = 0;
            barrels.push_back(explosive);
            roots.push_back(copy);
        }
        for (int i = 0; i < looseCrates; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            crate->transform().SetPosition({2.5f, 0.3f, 4.5f * static_cast<float>(i)});
            crate->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            crate->AddComponent<Rigidbody>()->SetMass(5);
            roots.push_back(crate);
        }
        for (int frame = 0; frame < 5; ++frame) engine.RunFrame(frameStep);  // started and settled
    }

    int Exploded() const {
        int count = 0;
        for (const ExplosiveObject* each : barrels) count += each->exploded() ? 1 : 0;
        return count;
    }

    void Remove(Engine& engine) {
        for (GameObject* root : roots) Destroy(root);
        engine.RunFrame(frameStep);
    }
};

void BM_ThirtyBarrelsChainedInOneFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>(Engine::Options{.assetRoot = BenchSupport::ShippedAssetRoot()});
    SceneLoader::ClearTemplates();
    GeneratedContent::RegisterAll();
    std::string error;
    const GameObject* barrel = SceneLoader::LoadTemplate("prefabs/targets/demolition/ExplosiveBarrel.json", error);
    if (!barrel) {
        state.SkipWithError(error.c_str());
        return;
    }
    int exploded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain(*barrel, *engine);
        state.ResumeTiming();
        chain.barrels.front()->ApplyDamage(100);
        engine->RunFrame(frameStep);
        state.PauseTiming();
        exploded = chain.Exploded();
        chain.Remove(*engine);
        state.ResumeTiming();
    }
    if (exploded != chainLength) state.SkipWithError("the chain broke before its end");
    state.counters["exploded"] = exploded;
}
BENCHMARK(BM_ThirtyBarrelsChainedInOneFrame)->Unit(benchmark::kMillisecond);

} // namespace

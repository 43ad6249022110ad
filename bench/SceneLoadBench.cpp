// Scene data: copying a placed 50-object template (what a spawner does at run time), and loading a
// scene file of 500, 5,000 or 50,000 objects (read, parse, build, resolve references). Every object carries a few
// components with fields, some of them references. Goals: under 100 µs a copy, under 50 ms a load.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

class BenchMover : public Component {
public:
    float speed = 1;
    Vector3 direction{0, 0, 1};
    int lane = 0;
    Ref<Transform> target;
    // The names bound here, as in the two classes below, are the JSON keys that ObjectJson writes,
    // so a renamed key has to change in both places.
    void Bind(Binder& b) override { b("speed", speed)("direction", direction)("lane", lane)("target", target); }
};
SNIPER_COMPONENT(BenchMover);

class BenchHealth : public Component {
public:
    int hitPoints = 100;
    float armour = 0;
    std::string label = "animal";
    std::vector<float> damageByPart{1, 1, 1};
    void Bind(Binder& b) override {
        b("hitPoints", hitPoints)("armour", armour)("label", label)("damageByPart", damageByPart);
    }
};
SNIPER_COMPONENT(BenchHealth);

class BenchLook : public Component {
public:
    Color tint;
    bool visible = true;
    Ref<GameObject> owner;
    // ObjectJson writes no "visible" key, so this is the one bound field the generated files leave
    // out.
    void Bind(Binder& b) override { b("tint", tint)("visible", visible)("owner", owner); }
};
SNIPER_COMPONENT(BenchLook);

using BenchFolder = TestSupport::TempFolder;

/// One object with the three components; refPath is what its references point at.
std::string ObjectJson(const std::string& name, int index, const std::string& refPath, const std::string& children) {
    // One index feeds the x position, the heading, the lane and the label: index 6 gives position
    // [6, 0, 1], rotation [0, 6, 0], lane 6 and "part 6".
    const std::string i = std::to_string(index);
    // Name, refPath and children go in unescaped, so a quote or backslash in a name would break
    // the JSON. Children must already be joined by commas; an empty string leaves the "children"
    // key out altogether.
    return R"({"name": ")" + name + R"(", "position": [)" + i + R"(, 0, 1], "rotation": [0, )" + std::to_string(index % 360) +
           R"(, 0], "components": [)"
           R"({"type": "BenchMover", "speed": 2.5, "direction": [1, 0, 0], "lane": )" + i + R"(, "target": ")" + refPath + R"("},)"
           R"({"type": "BenchHealth", "hitPoints": 80, "armour": 0.5, "label": "part )" + i + R"(", "damageByPart": [1, 2, 4]},)"
           R"({"type": "BenchLook", "tint": "#80C040", "owner": ")" + refPath + R"("}])" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

/// A root with 7 children of 6 grandchildren each (50 objects), every reference to the root.
std::string TemplateJson() {
    // The count is 1 root + 7 limbs + 7 × 6 parts = 50, and the "objects" counter of the copy
    // benchmark repeats it by hand.
    std::string children;
    for (int c = 0; c < 7; ++c) {
        std::string grandchildren;
        for (int g = 0; g < 6; ++g) {
            // The comma goes before each element but the first, since JSON allows none after the
            // last.
            if (g) grandchildren += ",";
            grandchildren += ObjectJson("Part" + std::to_string(g), g, "/Animal", "");
        }
        if (c) children += ",";
        children += ObjectJson("Limb" + std::to_string(c), c, "/Animal", grandchildren);
    }
    return R"({"object": )" + ObjectJson("Animal", 0, "/Animal", children) + "}";
}

/// 100 roots of 50 objects each; references point to the next root, so half of them are forward.
/// groups roots of 50 objects each (a root and its 49 children).
std::string SceneJson(int groups) {
    std::string roots;
    for (int r = 0; r < groups; ++r) {
        const std::string next = "/Group" + std::to_string((r + 1) % groups);
        std::string children;
        for (int c = 0; c < 49; ++c) {
            if (c) children += ",";
            children += ObjectJson("Item" + std::to_string(c), c, next, "");
        }
        if (r) roots += ",";
        roots += ObjectJson("Group" + std::to_string(r), r, next, children);
    }
    return R"({"objects": [)" + roots + "]}";
}

Engine::Options OptionsFor(const BenchFolder& folder) {
    Engine::Options options;
    options.assetRoot = folder.root.string();
    return options;
}

// The template is read and built once, before the loop, so the timing covers Instantiate alone.
// The folder is declared before the engine and therefore outlives it.
void BM_InstantiateTemplate50(benchmark::State& state) {
    BenchFolder folder;
    folder.Write("prefabs/Animal.json", TemplateJson());
    Engine engine(OptionsFor(folder));
    std::string error;
    GameObject* original = SceneLoader::LoadTemplate("prefabs/Animal.json", error);
    if (!original) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(*original);
        benchmark::DoNotOptimize(copy);
        // Each copy is destroyed with the clock stopped: copies don't pile up from one iteration
        // to the next, and their removal isn't counted.
        state.PauseTiming();
        Lifecycle::DestroyImmediate(*copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_InstantiateTemplate50)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
    BenchFolder folder;
    const int objects = static_cast<int>(state.range(0));
    const std::string text = SceneJson(objects / 50);
    folder.Write("scenes/Big.json", text);
    Engine engine(OptionsFor(folder));
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Scene> scene = SceneLoader::LoadScene("Big", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["fileKiB"] = static_cast<double>(text.size()) / 1024.0;
}
// 500, 5,000 and 50,000 objects: how the load grows with the scene.
BENCHMARK(BM_LoadScene)->Arg(500)->Arg(5000)->Arg(50000)->ArgName("objects")->Unit(benchmark::kMillisecond);

} // namespace

// The simulation of a level as a player plays it, headless (no drawing), per frame:
// - every shipped level (BM_LevelFrameHeadless/NAME, the chapters the gameplay scene lists), started
//   from its objective screen and run for two seconds first. Counters: animals (alive in the level),
//   allocs/frame;
// - the free hunt with 25 to 400 animals walking their packs' routes (the hub's own pack templates,
//   copied and spread over the clearing). Goal: 200 animals under 2 ms a frame on 2 cores;
// - the main menu over its live backdrop;
// - the endless road (pursuit level 4, its countdown taken off) for 10 minutes of game time, once:
//   the objects alive and the resident memory at the start and the end, the road steps taken.
// Every one also reports rss_MiB, the process's resident memory while it runs (headless: no
// graphics memory).
#include "ShippedAssets.h"
#include "AllocationCounter.h"

#include "Gameplay/CreatingNewPatch.h"
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/UI/Button.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;

constexpr double frameStep = 1.0 / 60;

/// The shipped game in a scratch data folder, a returning player, in the level the session names,
/// started from its objective screen (or in the menu). level() is empty when the level did not come up.
class RunningGame {
public:
    /// The menu scene when chapter is negative.
    /// beforeStart runs once the level is up, before its start button is pressed.
    RunningGame(int chapter, int level, const std::function<void()>& beforeStart = {}) : engine_(Options()) {
        GeneratedContent::RegisterAll();
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        SessionManager::SetInitialValues();
        Preferences::SetInt("ConsentAccepted", 1);
        Preferences::SetInt("ConsentValue", 1);
        SessionManager::currentChapterNumber = chapter;
        SessionManager::currentLevelNumber = level;
        if (chapter < 0) {
            engine_.scenes.LoadNow("MenuScene");
            Run(120);
            return;
        }
        engine_.scenes.LoadNow("GamePlayScene");
        Run(2);
        if (beforeStart) beforeStart();
        if (GameObject* start = GameObject::Find("/ObjectiveScreen/Panel/StartButton"))
            if (auto* button = start->GetComponent<Button>()) button->Press();
        Run(120);
    }

    GamePlayManager* hub() const { return GamePlayManager::instance; }
    LevelScript* level() const { return hub() ? hub()->CurrentLevelScript() : nullptr; }
    int AnimalsAlive() const {
        int alive = 0;
        if (const LevelScript* current = level())
            for (const auto& animal : current->_animals) alive += animal.Get() != nullptr;
        return alive;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine_.RunFrame(frameStep);
    }
    void Frame() { engine_.RunFrame(frameStep); }

private:
    Engine::Options Options() {
        Engine::Options options;
        options.assetRoot = BenchSupport::ShippedAssetRoot();
        options.dataDir = data_.root.string();
        return options;
    }

    TestSupport::TempFolder data_;
    Engine engine_;
};

/// The process's resident memory in MiB (VmRSS), 0 when it cannot be read.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void MeasureFrames(benchmark::State& state, RunningGame& played) {
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) played.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["animals"] = played.AnimalsAlive();
    state.counters["rss_MiB"] = ResidentMiB();
}


struct ShippedLevel {
    int chapter, level;
    std::string name;
};

/// The object at a path of names ("/Chapters/DeerHunt") among a scene file's objects, or nullptr.
const nlohmann::json* ObjectAt(const nlohmann::json& objects, std::string_view path) {
    const nlohmann::json* siblings = &objects;
    const nlohmann::json* found = nullptr;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name(path.substr(start, end - start));
        found = nullptr;
        if (siblings)
            for (const auto& object : *siblings)
                if (object.is_object() && object.value("name", "") == name) found = &object;
        if (!found) return nullptr;
        siblings = found->contains("children") ? &(*found)["children"] : nullptr;
        start = end + 1;
    }
    return found;
}

/// The component of that type on a scene file's object, or nullptr.
const nlohmann::json* ComponentOf(const nlohmann::json& object, std::string_view type) {
    if (object.contains("components"))
        for (const auto& component : object["components"])
            if (component.value("type", "") == type) return &component;
    return nullptr;
}

/// Every level the menu offers, in the order the hub lists its chapters: read from the shipped
/// gameplay scene, so a new chapter or level is measured without a change here. Chapters whose mode
/// name starts with "Test" are not in the menu.
std::vector<ShippedLevel> ShippedLevels() {
    std::ifstream file(std::filesystem::path(BenchSupport::ShippedAssetRoot()) / "scenes" / "GamePlayScene.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false, true);
    std::vector<ShippedLevel> levels;
    if (scene.is_discarded() || !scene.contains("objects")) return levels;
    const nlohmann::json& objects = scene["objects"];
    const nlohmann::json* hub = nullptr;
    for (const auto& object : objects)
        if (object.is_object() && (hub = ComponentOf(object, "GamePlayManager"))) break;
    if (!hub || !hub->contains("chapters")) return levels;
    int chapter = 0;
    for (const auto& path : (*hub)["chapters"]) {
        const nlohmann::json* object = path.is_string() ? ObjectAt(objects, path.get<std::string>()) : nullptr;
        const nlohmann::json* script = object ? ComponentOf(*object, "ChapterScript") : nullptr;
        if (script && script->value("ModeName", "").rfind("Test", 0) != 0 && script->contains("levelArray")) {
            int level = 0;
            for (const auto& levelPath : (*script)["levelArray"]) {
                const std::string name = levelPath.is_string() ? levelPath.get<std::string>() : "?";
                levels.push_back({chapter, level++, name.substr(name.rfind('/') + 1)});
            }
        }
        ++chapter;
    }
    return levels;
}

/// One BM_LevelFrameHeadless/NAME per shipped level.
const int registeredLevels = [] {
    for (const ShippedLevel& shipped : ShippedLevels())
        benchmark::RegisterBenchmark(("BM_LevelFrameHeadless/" + shipped.name).c_str(),
                                     [shipped](benchmark::State& state) {
                                         RunningGame played(shipped.chapter, shipped.level);
                                         if (!played.level()) return state.SkipWithError("the level did not start");
                                         MeasureFrames(state, played);
                                     })
            ->Unit(benchmark::kMicrosecond);
    return 0;
}();

/// Copies the hub's pack templates into the level until it holds count animals, each copy moved
/// somewhere over the clearing so the packs do not walk on top of one another.
void FillWithPacks(RunningGame& played, int count) {
    GamePlayManager* hub = played.hub();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-60, 60);
    for (std::size_t pick = 0; played.AnimalsAlive() < count && hub && !hub->animalPacks.empty(); ++pick) {
        GameObject* pack = hub->animalPacks[pick % hub->animalPacks.size()].Get();
        if (!pack) break;
        GameObject* copy = Instantiate(*pack);
        copy->transform().SetPosition(copy->transform().position() + Vector3{spread(random), 0, spread(random)});
        played.Run(1);  // the pack's spawner starts its animals and lists them in the level
    }
}

void BM_FreeHuntAnimals(benchmark::State& state) {
    RunningGame played(2, 0);
    if (!played.level()) return state.SkipWithError("the free hunt did not start");
    FillWithPacks(played, static_cast<int>(state.range(0)));
    played.Run(60);
    MeasureFrames(state, played);
}
void BM_MenuFrameHeadless(benchmark::State& state) {
    RunningGame menu(-1, 0);
    if (!GameObject::Find("/MenuCanvas/MainMenu")) return state.SkipWithError("the main menu did not come up");
    MeasureFrames(state, menu);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_FreeHuntAnimals)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->ArgName("animals")->Unit(benchmark::kMicrosecond);

/// The endless road played for 10 minutes of game time: the road's two pieces take turns for ever, so
/// nothing may pile up. Goal: the object count and the resident memory flat after the first minute.
void BM_EndlessRoad(benchmark::State& state) {
    constexpr int minute = 60 * 60;
    RunningGame played(6, 3, [] {
        if (GamePlayManager* hub = GamePlayManager::instance)
            if (LevelScript* level = hub->CurrentLevelScript())
                if (Level* record = level->levelData.Get()) record->timeLimit = 0;
    });
    if (!played.level() || played.level()->gameObject().name() != "Pursuit4")
        return state.SkipWithError("the endless road did not start");
    played.Run(minute);  // the first minute: everything the level makes on the way is made
    const double objectsAfterMinute = static_cast<double>(Object::AliveCount());
    const double rssAfterMinute = ResidentMiB();
    const std::size_t stepsBefore = Log::CountContaining("EnterHere.....");
    double objectsTop = objectsAfterMinute;
    double rssTop = rssAfterMinute;
    for (auto _ : state) {
        for (int i = 1; i < 10; ++i) {
            played.Run(minute);
            objectsTop = std::max(objectsTop, static_cast<double>(Object::AliveCount()));
            rssTop = std::max(rssTop, ResidentMiB());
        }
    }
    state.counters["objects_at_1min"] = objectsAfterMinute;
    state.counters["objects_peak"] = objectsTop;
    state.counters["objects_at_10min"] = static_cast<double>(Object::AliveCount());
    state.counters["rss_MiB_at_1min"] = rssAfterMinute;
    state.counters["rss_MiB_peak"] = rssTop;
    state.counters["road_steps"] = static_cast<double>(Log::CountContaining("EnterHere.....") - stepsBefore);
}
BENCHMARK(BM_EndlessRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

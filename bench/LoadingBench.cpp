// Loading, on the shipped scenes, without the loading scene's fixed 5 s wait and the intro video
// (the work a player waits for, not the wait itself):
// - the switch from the loading scene to the gameplay scene: the background build, the activation
//   and the first gameplay frame, with the shipped scene (/0) and with every level file of
//   assets/levels placed in its level list (/1: all levels loaded). Goal: under 300 ms on 2 cores.
//   Counters: frames (the build takes one step of work a frame), worst_frame_ms (the longest
//   single frame, the hitch a player would see; the rest is spread over the wait) and levels;
// - a launch to an interactive main menu, headless: engine, stored preferences, generated
//   content, the loading scene, the menu scene's build and its first frame with the main menu up.
//   The first launch of a process makes the generated content; later ones reuse it (as a second
//   engine does), so the mean is the warm figure and cold_ms the first.
#include "ShippedAssets.h"
#include "Menus/LoadingScene.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Generated/GeneratedContent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Support/TempFolder.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;
using Scenes = SingleSceneTemplate::Constants::SceneNameEnum;

constexpr double frameStep = 1.0 / 60;
constexpr int frameLimit = 2000;

Engine::Options ShippedGame(const TestSupport::TempFolder& data) {
    Engine::Options options;
    options.assetRoot = BenchSupport::ShippedAssetRoot();
    options.dataDir = data.root.string();
    return options;
}

/// Writes into overlay a gameplay scene whose level list places every level file; returns how many.
int PlaceEveryLevel(const std::string& assetRoot, const TestSupport::TempFolder& overlay) {
    namespace fs = std::filesystem;
    std::ifstream file(fs::path(assetRoot) / "scenes" / "GamePlayScene.json");
    nlohmann::json scene = nlohmann::json::parse(file, nullptr, false, true);
    if (scene.is_discarded()) return 0;
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& entry : fs::directory_iterator(fs::path(assetRoot) / "levels"))
        if (entry.path().extension() == ".json")
            levels.push_back({{"template", "levels/" + entry.path().filename().string()}});
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "Levels") object["children"] = levels;
    overlay.Write("scenes/GamePlayScene.json", scene.dump());
    return static_cast<int>(levels.size());
}

/// A returning player: the consent question was answered on an earlier run.
void ReturningPlayer() {
    Preferences::SetInt("ConsentAccepted", 1);
    Preferences::SetInt("ConsentValue", 1);
}

bool InScene(const char* name) { return SceneManager::ActiveScene()->name() == name; }

/// Enters the loading scene on a later pass (no video) with the wait taken out.
void EnterLoadingScene(Engine& engine, Scenes target) {
    SessionManager::isFirstLaunch = false;
    SessionManager::loadingSceneIndex = target;
    engine.scenes.LoadNow("LoadingScene");
    if (GameObject* object = GameObject::Find("/LoadingScene"))
        if (auto* loading = object->GetComponent<LoadingScene>()) loading->activationDelay = 0;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void BM_LoadingToGameplaySwitch(benchmark::State& state) {
    TestSupport::TempFolder data, overlay;
    Engine::Options options = ShippedGame(data);
    int levels = -1;  // as the shipped scene has them
    if (state.range(0) == 1) {
        levels = PlaceEveryLevel(options.assetRoot, overlay);
        options.assetOverlays = {overlay.root.string()};
    }
    Engine engine(options);
    GeneratedContent::RegisterAll();
    Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
    SessionManager::SetInitialValues();
    ReturningPlayer();
    int frames = 0;
    double worstFrame = 0;
    for (auto _ : state) {
        EnterLoadingScene(engine, Scenes::GamePlayScene);
        frames = 0;
        worstFrame = 0;
        const auto start = Clock::now();
        // Up to and including the first frame the gameplay scene plays.
        bool arrived = false;
        while (frames < frameLimit) {
            const auto frameStart = Clock::now();
            engine.RunFrame(frameStep);
            worstFrame = std::max(worstFrame, Seconds(Clock::now() - frameStart));
            ++frames;
            if (arrived) break;
            arrived = InScene("GamePlayScene");
        }
        state.SetIterationTime(Seconds(Clock::now() - start));
        if (!arrived) state.SkipWithError("the gameplay scene never became active");
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_ms"] = worstFrame * 1000;
    if (levels >= 0) state.counters["levels"] = levels;
}
BENCHMARK(BM_LoadingToGameplaySwitch)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LaunchToInteractiveMainMenu(benchmark::State& state) {
    TestSupport::TempFolder data;
    double cold = -1;
    int frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            Engine engine(ShippedGame(data));
            GeneratedContent::RegisterAll();
            Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
            SessionManager::SetInitialValues();
            ReturningPlayer();
            EnterLoadingScene(engine, Scenes::MenuScene);
            // Interactive: the main menu is up and has had its first frame.
            frames = 0;
            bool shown = false;
            while (frames < frameLimit) {
                engine.RunFrame(frameStep);
                ++frames;
                if (shown) break;
                shown = InScene("MenuScene") && GameObject::Find("/MenuCanvas/MainMenu");
            }
            const double took = Seconds(Clock::now() - start);
            state.SetIterationTime(took);
            if (cold < 0) cold = took;
            if (!shown) state.SkipWithError("the main menu never came up");
            state.PauseTiming();  // the engine's shutdown is not part of the launch
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["cold_ms"] = cold * 1000;
}
BENCHMARK(BM_LaunchToInteractiveMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

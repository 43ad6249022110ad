#include "Platform/Core/Engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "Platform/Core/DataFolder.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"

namespace Platform {
namespace {
Engine* current = nullptr;
}

Engine::Engine(const Options& options) : options_(options) {
    assert(!current && "only one engine at a time");
    current = this;
    Time::Reset();
    Random::Seed(options.seed);
    assets.SetRoot(options.assetRoot);
    for (const auto& overlay : options.assetOverlays) assets.AddOverlay(overlay);
    if (!options.dataDir.empty())
        preferences.Open((std::filesystem::path(options.dataDir) / DataFolder::preferencesFile).string());
    scenes.StartEmpty();
}

Engine::~Engine() {
    scenes.Clear();
    routines.Clear();
    lifecycle.Clear();
    // Modules go after the scenes: objects being freed still unregister from them.
    while (!ownedSystems_.empty()) {
        RemoveSystem(*ownedSystems_.back());
        ownedSystems_.pop_back();
    }
    preferences.Close();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::AddSystem(EngineSystem& system) { systems_.push_back(&system); }
void Engine::RemoveSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::CallSystems(void (EngineSystem::*hook)()) {
    // By index: a hook may make another module, which joins the list from the next call.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count && i < systems_.size(); ++i) (systems_[i]->*hook)();
}

void Engine::RunFrame(double realStep) {
    Time::BeginFrame(realStep);
    input.BeginFrame();
    CallSystems(&EngineSystem::BeginFrame);
    scenes.StepBackgroundLoads();

    lifecycle.RunPendingStarts();
    const int physicsSteps = Time::TakePhysicsSteps();
    for (int step = 0; step < physicsSteps; ++step) {
        Time::SetInPhysicsStep(true);
        lifecycle.CallFixedUpdate();
        CallSystems(&EngineSystem::PhysicsStep);  // contact calls inside
        Time::SetInPhysicsStep(false);
    }

    lifecycle.RunPendingStarts();
    lifecycle.CallUpdate();
    routines.ResumeDue();
    CallSystems(&EngineSystem::AfterUpdate);  // tweens, animation, audio
    lifecycle.CallLateUpdate();
    CallSystems(&EngineSystem::Render);
    routines.ResumeEndOfFrame();

    lifecycle.FlushDestroyed(Time::time());  // last: nothing is freed mid-frame
    preferences.EndFrame();                  // the frame's writes become durable
    scenes.SwitchIfRequested();
    CallSystems(&EngineSystem::EndFrame);
}

} // namespace Platform

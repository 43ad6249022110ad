#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/PreferenceStore.h"
#include "Platform/Core/RoutineRunner.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/VirtualInput.h"

namespace Platform {

class EngineSystem;

/// The engine: owns the scenes, the call lists, the routines, the stored preferences and the
/// input, and runs one frame at a time. One engine exists at a time; Current() reaches it.
class Engine {
public:
    struct Options {
        std::string assetRoot = "assets";
        std::vector<std::string> assetOverlays;
        /// Folder of the saves; empty keeps preferences in memory (tests).
        std::string dataDir;
        std::uint64_t seed = 1;
    };

    explicit Engine(const Options& options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// One frame that took realStep seconds of real time, in the engine's fixed order.
    void RunFrame(double realStep);

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    /// The engine's own instance of a module (physics, navigation, tweens...), made and added on
    /// first use and freed after the scenes when the engine ends.
    template <class T>
    T& System();
    const Options& options() const { return options_; }

    // Declared in the order they must be made; the scenes go first on destruction.
    AssetPaths assets;
    PreferenceStore preferences;
    VirtualInput input;
    Lifecycle lifecycle;
    RoutineRunner routines;
    SceneManager scenes;

private:
    Options options_;
    friend class SceneManager;
    void CallSystems(void (EngineSystem::*hook)());
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
};

template <class T>
T& Engine::System() {
    for (auto& owned : ownedSystems_)
        if (auto* found = dynamic_cast<T*>(owned.get())) return *found;
    auto made = std::make_unique<T>();
    T& system = *made;
    ownedSystems_.push_back(std::move(made));
    AddSystem(system);
    return system;
}

} // namespace Platform

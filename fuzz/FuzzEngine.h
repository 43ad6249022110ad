#pragma once
// One engine for the whole fuzzing run, over the shipped assets and with no data folder, so that
// readers find the registry, the asset paths and the log as the game gives them.
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace Fuzzing {

// Never destroyed: at exit the engine would outlive registries it uses, which are static too.
inline Platform::Engine& SharedEngine() {
    static Platform::Engine* engine = [] {
        Platform::Log::SetVerbose(false);
        return new Platform::Engine(Platform::Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"});
    }();
    return *engine;
}

/// Keeps the in-memory log from growing over millions of runs (reports go to stderr once each).
inline void ForgetLog() { Platform::Log::Clear(); }

} // namespace Fuzzing

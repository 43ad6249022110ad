#pragma once
#include <vector>

#include "Platform/Core/EngineSystem.h"

namespace Platform {
class ParticleSystem;
}

namespace Platform::detail {

/// Steps every enabled particle system once a frame by the game frame step, after the per-frame
/// calls and routines (so what they emitted moves this frame) and before the late per-frame calls.
class ParticleWorld final : public EngineSystem {
public:
    static ParticleWorld& Current();

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

    void AfterUpdate() override;

private:
    std::vector<ParticleSystem*> systems_;
    bool stepping_ = false;  // removals during a step leave holes, filled afterwards
};

} // namespace Platform::detail

#include "Platform/Render/detail/ParticleWorld.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/ParticleSystem.h"

namespace Platform::detail {

ParticleWorld& ParticleWorld::Current() { return Engine::Current().System<ParticleWorld>(); }

void ParticleWorld::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    if (stepping_) *it = nullptr;
    else systems_.erase(it);
}

void ParticleWorld::AfterUpdate() {
    const float step = Time::deltaTime();
    if (step <= 0) return;  // a time scale of 0 freezes every particle
    stepping_ = true;
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ParticleSystem* system = systems_[i]) system->Step(step);
    stepping_ = false;
    std::erase(systems_, nullptr);
}

} // namespace Platform::detail

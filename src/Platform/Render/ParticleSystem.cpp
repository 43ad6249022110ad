#include "Platform/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/detail/ParticleWorld.h"

namespace Platform {

SNIPER_COMPONENT(ParticleSystem);

namespace {
/// A cycle shorter than this would make a looping system spin.
constexpr float shortestCycle = 0.01f;
/// Room for rounding when the owed share of a particle adds up to a whole one.
constexpr double wholeParticleSlack = 1e-4;
} // namespace

void ParticleBurst::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("time", time)("count", count, Range{0, 100000})("cycles", cycles, Range::AtLeast(0))("interval", interval);
}

void ParticleEmission::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("enabled", enabled)("rateOverTime", rateOverTime)("bursts", bursts);
}

void ParticleShape::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("enabled", enabled)("shapeType", shapeType)("angle", angle)("radius", radius)("boxSize", boxSize);
}

// ---- playing ----

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    action(*this);
    if (!withChildren) return;
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (system != this) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.PlayOwn(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& system) { system.StopOwn(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        if (system.playing_ || system.count_ > 0) system.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.count_ = 0; });
}

void ParticleSystem::PlayOwn() {
    const bool wasPaused = paused_;
    paused_ = false;
    if (playing_ && wasPaused) return;  // resumes where it was
    if (!playing_ || !emitting_) Restart();
}

void ParticleSystem::StopOwn(ParticleSystemStopBehavior behavior) {
    playing_ = emitting_ = paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) count_ = 0;
}

void ParticleSystem::Restart() {
    EnsurePool();
    time_ = 0;
    delayLeft_ = std::max(startDelay, 0.0f);
    rateCarry_ = 0;
    burstsFired_.assign(emission.bursts.size(), 0);
    playing_ = emitting_ = true;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count, 0);
}

// ---- stepping ----

void ParticleSystem::Step(float deltaTime) {
    if (paused_ || deltaTime <= 0) return;
    AgeParticles(deltaTime);
    if (emitting_) AdvanceCycle(deltaTime);
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;  // a one-shot has played out
}

void ParticleSystem::AgeParticles(float deltaTime) {
    const Vector3 pull = Pull();
    for (std::size_t i = 0; i < count_;) {
        Particle& particle = pool_[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            particle = pool_[--count_];  // order does not matter: the renderer sorts what it blends
            continue;
        }
        Integrate(particle, deltaTime, pull);
        ++i;
    }
}

void ParticleSystem::AdvanceCycle(float deltaTime) {
    float left = deltaTime;
    if (delayLeft_ > 0) {
        const float waited = std::min(delayLeft_, left);
        delayLeft_ -= waited;
        left -= waited;
    }
    const float cycle = std::max(duration, shortestCycle);
    while (left > 0 && emitting_) {
        const float from = time_;
        const bool endsCycle = left >= cycle - from;
        time_ = endsCycle ? cycle : from + left;
        left = endsCycle ? left - (cycle - from) : 0;
        EmitBetween(from, time_, left);
        if (!endsCycle) break;
        if (looping) {
            time_ = 0;
            burstsFired_.assign(emission.bursts.size(), 0);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::EmitBetween(float from, float to, float laterInStep) {
    if (!emission.enabled) return;
    // Over time: particles spread evenly over the span, each aged by what is left of the step.
    const float span = to - from;
    rateCarry_ += static_cast<double>(std::max(emission.rateOverTime, 0.0f)) * span;
    const int due = static_cast<int>(std::floor(rateCarry_ + wholeParticleSlack));
    rateCarry_ = std::max(0.0, rateCarry_ - due);
    for (int k = 0; k < due; ++k) {
        const float born = from + span * static_cast<float>(k + 1) / static_cast<float>(due);
        Spawn(1, to - born + laterInStep);
    }
    // Bursts that fall due in the span.
    if (burstsFired_.size() != emission.bursts.size()) burstsFired_.resize(emission.bursts.size(), 0);
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& burst = emission.bursts[i];
        for (int& fired = burstsFired_[i]; fired < burst.cycles; ++fired) {
            const float at = burst.time + static_cast<float>(fired) * std::max(burst.interval, 0.0f);
            if (at > to) break;
            Spawn(burst.count, to - at + laterInStep);
        }
    }
}

void ParticleSystem::EnsurePool() {
    const auto wanted = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (pool_.size() == wanted) return;
    pool_.resize(wanted);
    count_ = std::min(count_, wanted);
}

void ParticleSystem::Spawn(int count, float age) {
    EnsurePool();
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    const Matrix4 toWorld = world ? transform().localToWorldMatrix() : Matrix4(1.0f);
    const Quaternion turn = world ? transform().rotation() : Quaternions::identity;
    const Vector3 pull = Pull();
    const float lifetime = std::max(startLifetime, 0.0f);
    for (int n = 0; n < count && count_ < pool_.size(); ++n) {
        Vector3 position, direction;
        ShapePoint(position, direction);
        if (age >= lifetime) continue;  // born and gone within the step; drawn from the stream all the same
        Particle& particle = pool_[count_++];
        particle.position = Vector3(toWorld * Vector4(position, 1));
        particle.velocity = (turn * direction) * startSpeed;
        particle.startColor = startColor;
        particle.startSize = startSize;
        particle.lifetime = lifetime;
        particle.age = age;
        if (age > 0) Integrate(particle, age, pull);
    }
}

void ParticleSystem::Integrate(Particle& particle, float seconds, const Vector3& pull) const {
    particle.velocity += pull * seconds;
    particle.position += particle.velocity * seconds;
}

Vector3 ParticleSystem::Pull() const {
    if (gravityModifier == 0) return Vectors::zero;
    const Vector3 down = Vectors::down * (gravity * gravityModifier);
    if (simulationSpace == ParticleSystemSimulationSpace::World) return down;
    return glm::inverse(transform().rotation()) * down;
}

void ParticleSystem::ShapePoint(Vector3& position, Vector3& direction) const {
    position = Vectors::zero;
    direction = Vectors::forward;
    if (!shape.enabled) return;
    switch (shape.shapeType) {
    case ParticleSystemShapeType::Cone: {
        const Vector2 disc = Random::insideUnitCircle();
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        position = {disc.x * shape.radius, disc.y * shape.radius, 0};
        direction = Normalized({disc.x * spread, disc.y * spread, 1});
        break;
    }
    case ParticleSystemShapeType::Sphere: {
        const Vector3 inside = Random::insideUnitSphere();
        const float length = glm::length(inside);
        position = inside * shape.radius;
        direction = length > 1e-6f ? inside / length : Vectors::forward;
        break;
    }
    case ParticleSystemShapeType::Box:
        position = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                    Random::Range(-0.5f, 0.5f) * shape.boxSize.z};
        break;
    }
}

// ---- for the renderer ----

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? Matrix4(1.0f) : transform().localToWorldMatrix();
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    const float life = particle.lifetime > 0 ? Mathf::Clamp01(particle.age / particle.lifetime) : 1.0f;
    Color color = particle.startColor;
    color.a *= Mathf::LerpUnclamped(1, endAlpha, life);
    return color;
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float life = particle.lifetime > 0 ? Mathf::Clamp01(particle.age / particle.lifetime) : 1.0f;
    return particle.startSize * Mathf::LerpUnclamped(1, endSize, life);
}

// ---- component calls ----

void ParticleSystem::Awake() { EnsurePool(); }

void ParticleSystem::OnEnable() {
    detail::ParticleWorld::Current().Add(*this);
    if (playOnAwake) {
        paused_ = false;
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    detail::ParticleWorld::Current().Remove(*this);
    StopOwn(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Bind(Binder& binder) {
    isPlayingView_ = isPlaying();
    particleCountView_ = particleCount();
    timeView_ = time_;
    binder("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("startDelay", startDelay)(
        "startLifetime", startLifetime)("startSpeed", startSpeed)("startSize", startSize)("startColor", startColor)(
        "gravityModifier", gravityModifier)("simulationSpace", simulationSpace)("maxParticles", maxParticles, Range{0, 100000})(
        "endSize", endSize)("endAlpha", endAlpha)("emission", emission)("shape", shape)("material", material)(
        "isPlaying", isPlayingView_)("particleCount", particleCountView_, Range::AtLeast(0))("time", timeView_);
    binder.Operation("Play", this, &ParticleSystem::PlayOperation)
        .Operation("Stop", this, &ParticleSystem::StopOperation)
        .Operation("StopAndClear", this, &ParticleSystem::StopAndClearOperation)
        .Operation("Pause", this, &ParticleSystem::PauseOperation)
        .Operation("Clear", this, &ParticleSystem::ClearOperation)
        .Operation("Emit", this, &ParticleSystem::Emit);
}

void ParticleSystem::PlayOperation() { Play(); }
void ParticleSystem::StopOperation() { Stop(); }
void ParticleSystem::StopAndClearOperation() { Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }
void ParticleSystem::PauseOperation() { Pause(); }
void ParticleSystem::ClearOperation() { Clear(); }

} // namespace Platform

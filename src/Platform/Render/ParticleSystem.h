#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/Material.h"

namespace Platform {

enum class ParticleSystemShapeType {
    /// From a disc of radius in the object's XY plane, flying along +Z, spread up to angle degrees.
    Cone,
    /// From inside a ball of radius, flying outwards.
    Sphere,
    /// From inside a box of boxSize, flying along +Z.
    Box,
};

enum class ParticleSystemSimulationSpace {
    /// Particles are kept in the object's local space and move with it.
    Local,
    /// Particles are left in the world where they were born.
    World,
};

enum class ParticleSystemStopBehavior {
    /// Stops emitting and removes every particle at once.
    StopEmittingAndClear,
    /// Stops emitting; the live particles play out their lifetime.
    StopEmitting,
};

/// count particles at time seconds into each cycle, repeated cycles times interval seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    void Bind(FieldVisitor& visitor);
};

struct ParticleEmission {
    bool enabled = true;
    /// Particles per second of game time while the system emits.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    void Bind(FieldVisitor& visitor);
};

struct ParticleShape {
    /// Off: every particle starts at the object's origin flying along +Z.
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    /// Cone: greatest angle in degrees between a particle's direction and +Z.
    float angle = 25;
    float radius = 1;
    Vector3 boxSize{1, 1, 1};
    void Bind(FieldVisitor& visitor);
};

/// One live particle. Positions are in the system's simulation space (see simulationSpace).
struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Color startColor;
    float startSize = 1;
    /// Seconds it lives in all, and seconds it has lived.
    float lifetime = 1;
    float age = 0;
};

/// A particle effect simulated on the CPU for the renderer to draw: smoke, blood, dust, sparks.
/// It steps once a frame by the game frame step, after the per-frame calls and routines (so a time
/// scale of 0 freezes it), with the game's random numbers (so runs repeat). Its particles live in a
/// fixed pool of maxParticles, so stepping and emitting allocate nothing once it is running.
/// With playOnAwake it plays from the start each time it is enabled; disabling it stops and clears it.
class ParticleSystem final : public Component {
public:
    // ---- settings (scene data names) ----
    /// Seconds of one emission cycle.
    float duration = 5;
    /// Starts a new cycle at the end of each one; otherwise emission ends after one cycle.
    bool looping = true;
    bool playOnAwake = true;
    /// Seconds of game time between Play and the first emission.
    float startDelay = 0;
    float startLifetime = 5;
    /// Metres per second along the shape's direction.
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    /// Share of gravity (9.81 m/s² down) that pulls the particles.
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// No more particles than this live at once; emission beyond it is dropped.
    int maxParticles = 1000;
    /// Size and alpha at the end of a particle's life as a share of their start (1: unchanged).
    float endSize = 1;
    float endAlpha = 1;
    ParticleEmission emission;
    ParticleShape shape;
    /// What each particle is drawn with (its tint, "_TintColor", multiplies the particle colour).
    Material material;

    // ---- playing ----
    /// Starts a new cycle (after startDelay); resumes a paused system where it was. Does nothing to
    /// a system that is emitting. With children, also plays the particle systems of the active objects below it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes emission and particles until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle; emission carries on as it was.
    void Clear(bool withChildren = true);
    /// Makes count particles now at the object's current placement, playing or not.
    void Emit(int count);

    /// A cycle runs: emitting, or a finished one-shot whose particles still live. False once Stopped or paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    /// Not playing and no particle left.
    bool isStopped() const { return !playing_ && !paused_ && count_ == 0; }
    int particleCount() const { return static_cast<int>(count_); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    // ---- for the renderer ----
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    /// Maps particle positions to the world: the object's placement in local space, identity in world space.
    Matrix4 SimulationToWorld() const;
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

    void Bind(Binder& binder) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- driven by the engine ----
    /// Advances the system by deltaTime seconds of game time.
    void Step(float deltaTime);

    static constexpr float gravity = 9.81f;

private:
    // Operations for scene events and scripts: the whole hierarchy, as the game calls them.
    void PlayOperation();
    void StopOperation();
    void StopAndClearOperation();
    void PauseOperation();
    void ClearOperation();

    template <class F> void ForSelfAndChildren(bool withChildren, F&& action);
    void PlayOwn();
    void StopOwn(ParticleSystemStopBehavior behavior);
    void Restart();
    void EnsurePool();
    void AgeParticles(float deltaTime);
    void AdvanceCycle(float deltaTime);
    void EmitBetween(float from, float to, float laterInStep);
    void Spawn(int count, float age);
    void Integrate(Particle& particle, float seconds, const Vector3& pull) const;
    Vector3 Pull() const;
    void ShapePoint(Vector3& position, Vector3& direction) const;

    std::vector<Particle> pool_;
    std::size_t count_ = 0;
    std::vector<int> burstsFired_;  // per burst, the cycles fired in this cycle
    float time_ = 0;
    float delayLeft_ = 0;
    double rateCarry_ = 0;          // the fraction of a particle owed to the next step
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    // Read-only views for scripts and tests, refreshed whenever the fields are visited.
    bool isPlayingView_ = false;
    int particleCountView_ = 0;
    float timeView_ = 0;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::ParticleSystemShapeType, {"Cone", Platform::ParticleSystemShapeType::Cone},
                  {"Sphere", Platform::ParticleSystemShapeType::Sphere},
                  {"Box", Platform::ParticleSystemShapeType::Box});
SNIPER_ENUM_NAMES(Platform::ParticleSystemSimulationSpace, {"Local", Platform::ParticleSystemSimulationSpace::Local},
                  {"World", Platform::ParticleSystemSimulationSpace::World});

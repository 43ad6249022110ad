#pragma once
#include <cstddef>
#include <memory>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

namespace detail {
class BulletWorld;
}

/// The engine's physical world (one per engine: Engine::Current().System<PhysicsWorld>()). Each
/// fixed step it applies the transforms that moved since the last one, advances the simulation by
/// Time::fixedDeltaTime, writes the moving bodies back to their transforms and makes the contact calls.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The engine's world, made on first use.
    static PhysicsWorld& Get();
    /// The engine's world if one was made, else nullptr.
    static PhysicsWorld* Current() { return current_; }

    void PhysicsStep() override;
    void BeginFrame() override;
    void SceneUnloading(Scene& scene) override;

    /// What the world holds and what the last step did, for tests and benchmarks.
    struct Stats {
        std::size_t colliders = 0;        ///< enabled colliders
        std::size_t bodies = 0;           ///< enabled Rigidbodies
        std::size_t awakeBodies = 0;      ///< dynamic bodies being simulated (not asleep)
        std::size_t syncedLastStep = 0;   ///< colliders and bodies moved into the world before the last step
        std::size_t writtenLastStep = 0;  ///< bodies written back to their transforms by the last step
        std::size_t broadphasePairs = 0;  ///< pairs of boxes that overlap (candidates for contact)
        std::size_t contactPairs = 0;     ///< collider pairs touching after the last step
        std::size_t contactCaches = 0;    ///< object pairs whose contact points the physics library works out and keeps
    };
    Stats stats() const;

    /// Rays over terrains walk the height field with the engine's own walk; true hands them to the
    /// physics library's walk instead (slower on long rays; kept so tests and benchmarks can set
    /// the two side by side).
    void SetLibraryTerrainRays(bool library);
    /// Trigger spheres find whether they touch a terrain with the engine's overlap test; true hands
    /// them to the physics library's contact generation instead (the same answers, at many times
    /// the cost; kept so tests can set the two side by side).
    void SetLibraryTriggerContacts(bool library);

    detail::BulletWorld& bullet() { return *world_; }

private:
    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<detail::BulletWorld> world_;
};

} // namespace Platform

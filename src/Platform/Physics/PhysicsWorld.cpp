#include "Platform/Physics/PhysicsWorld.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<detail::BulletWorld>()) { current_ = this; }

PhysicsWorld::~PhysicsWorld() {
    world_.reset();
    current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return current_ ? *current_ : Engine::Current().System<PhysicsWorld>(); }

void PhysicsWorld::PhysicsStep() { world_->Step(Time::fixedDeltaTime()); }

void PhysicsWorld::BeginFrame() { world_->SetQuietScene(nullptr); }

void PhysicsWorld::SceneUnloading(Scene& scene) { world_->SetQuietScene(&scene); }

void PhysicsWorld::SetLibraryTerrainRays(bool library) { world_->libraryTerrainRays = library; }

void PhysicsWorld::SetLibraryTriggerContacts(bool library) { world_->libraryTriggerContacts = library; }

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats stats;
    const detail::BulletWorld& world = *world_;
    stats.colliders = world.counts().colliders;
    stats.bodies = world.bodies().size();
    for (const detail::BulletBody* body : world.bodies())
        if (body->dynamic && body->rb->isActive()) ++stats.awakeBodies;
    stats.syncedLastStep = world.counts().synced;
    stats.writtenLastStep = world.counts().written;
    stats.broadphasePairs =
        static_cast<std::size_t>(const_cast<btDiscreteDynamicsWorld&>(world.world()).getPairCache()->getNumOverlappingPairs());
    stats.contactPairs = const_cast<detail::BulletWorld&>(world).contacts().pairCount();
    stats.contactCaches = static_cast<std::size_t>(world.world().getDispatcher()->getNumManifolds());
    return stats;
}

} // namespace Platform

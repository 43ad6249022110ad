#include "Platform/Physics/Physics.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform {
namespace {

detail::BulletWorld& World() { return PhysicsWorld::Get().bullet(); }

detail::QueryFilter FilterFor(int layerMask, QueryTrigger triggers) {
    const bool hitTriggers =
        triggers == QueryTrigger::Collide || (triggers == QueryTrigger::UseGlobal && World().queriesHitTriggers);
    return {layerMask, hitTriggers};
}

} // namespace

// ---- hit records ----

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void RaycastHit::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("point", point).Field("normal", normal).Field("distance", distance).Field("collider", collider);
}

Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- queries ----

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTrigger triggers) {
    return World().Raycast(origin, direction, maxDistance, FilterFor(layerMask, triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTrigger triggers) {
    return World().Raycast(origin, direction, maxDistance, FilterFor(layerMask, triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTrigger triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, int layerMask, QueryTrigger triggers) {
    World().RaycastAll(origin, direction, maxDistance, FilterFor(layerMask, triggers), results);
    return static_cast<int>(results.size());
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask, QueryTrigger triggers) {
    return World().Raycast(start, end - start, Distance(start, end), FilterFor(layerMask, triggers), &hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTrigger triggers) {
    return World().Raycast(start, end - start, Distance(start, end), FilterFor(layerMask, triggers), nullptr);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTrigger triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, FilterFor(layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTrigger triggers) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                           std::vector<RaycastHit>& results, float maxDistance, int layerMask, QueryTrigger triggers) {
    World().SphereCastAll(origin, radius, direction, maxDistance, FilterFor(layerMask, triggers), results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTrigger triggers) {
    std::vector<Collider*> found;
    OverlapSphere(position, radius, found, layerMask, triggers);
    return found;
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTrigger triggers) {
    World().OverlapSphere(position, radius, FilterFor(layerMask, triggers), results);
    return static_cast<int>(results.size());
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTrigger triggers) {
    static std::vector<Collider*> found;
    return OverlapSphere(position, radius, found, layerMask, triggers) > 0;
}

// ---- pairs and layers ----

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { World().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return World().IsIgnored(a, b); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !World().LayersCollide(layer1, layer2); }

// ---- settings ----

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
void Physics::SyncTransforms() { World().SyncPending(); }

} // namespace Platform

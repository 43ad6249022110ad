// The world's queries: rays, swept spheres and overlap spheres, filtered by layer and trigger flag.
#include <algorithm>
#include <cmath>

#include "Platform/Collider.h"
#include "Platform/GameObject.h"
#include "Platform/Physics.h"
#include "Platform/detail/BulletMath.h"
#include "Platform/detail/BulletWorld.h"

namespace Platform::detail {
namespace {

/// Casts longer than this (metres) are cut short: Bullet needs an end point.
constexpr float farthest = 100000.0f;

// Gives the cast a finite length: 250 stays 250, while infinity and 2000000 both become 100000.
// Callers turn away zero, negative and NaN distances before they get here.
float Reach(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, farthest) : farthest; }

// Compares the squared length, so directions shorter than about 1e-6 are refused before they are
// normalised, which would divide by almost nothing. A NaN component fails the comparison and is
// refused too.
bool UsableDirection(const Vector3& direction) { return glm::dot(direction, direction) > 1e-12f; }

// Bullet puts the child number of a compound in m_triangleIndex. A hit that comes without shape
// info yields -1, meaning no child.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// The early filter, run per broadphase object before its shape is tested. It can only settle
// objects that stand for a single collider; callbacks repeat the check on the collider that was
// really hit.
bool ObjectMayPass(const QueryFilter& filter, const btCollisionObject* object) {
    const BulletEntry* entry = BulletWorld::EntryOf(object);
    if (!entry) return false;
    if (entry->kind == BulletEntry::Kind::Collider) return filter.Accepts(static_cast<const BulletCollider*>(entry)->collider);
    return true;  // a body: its colliders are checked one by one
}

/// A solid collider the cast starts in (Bullet reports it at fraction 0); casts pass out of it.
bool StartsInside(const Collider& collider, btScalar fraction) { return fraction <= 0 && BulletWorld::Solid(collider); }

/// One hit as Bullet reports it, before it becomes a RaycastHit.
struct RawHit {
    Collider* collider;
    // Share of the whole cast, from 0 at the start to 1 at its full reach; multiplied by the reach
    // it gives metres.
    btScalar fraction;
    btVector3 normal;
    // Rays leave this to be worked out from the fraction; sweeps store Bullet's touching point.
    btVector3 point;
};

/// Scratch space for the "all" queries, reused so that repeated casts do not allocate.
std::vector<RawHit>& Scratch() {
    // Each call empties the same vector, so a query must be done with its hits before another one
    // asks for the scratch space.
    static std::vector<RawHit> hits;
    hits.clear();
    return hits;
}

// Keeps the nearest accepted hit by lowering m_closestHitFraction, the limit Bullet,
// NearestFirstWalk and MarchTerrain use to leave out anything farther. The caller reads collider_
// first: null means nothing was hit.
class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(const QueryFilter& filter, Collider* only = nullptr) : filter_(filter), only_(only) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(filter_, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // RaycastOne tests a member's shape by itself, without the compound around it, so there is
        // no child index to look up and the collider is given in advance.
        Collider* collider = only_ ? only_ : BulletWorld::ColliderAt(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        // Returning the old limit makes the refused hit count for nothing, so something farther
        // along can still be found.
        if (!collider || !filter_.Accepts(*collider) || StartsInside(*collider, result.m_hitFraction))
            return m_closestHitFraction;
        // No comparison with the earlier hit is needed: Bullet reports only hits below the current
        // limit, and MarchTerrain ends its stretches there.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider_ = collider;
        normal_ = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    Collider* collider_ = nullptr;
    btVector3 normal_{0, 0, 0};

private:
    // A copy, not a reference: RaycastOne passes a temporary filter that is gone before the ray is
    // cast.
    QueryFilter filter_;
    Collider* only_;
};

// Leaves m_closestHitFraction at 1, so Bullet never cuts the search short. One collider may be
// reported several times, as when a ray crosses several triangles of a mesh;
// KeepNearestPerCollider reduces that afterwards.
class AllRay final : public btCollisionWorld::RayResultCallback {
public:
    AllRay(const QueryFilter& filter, std::vector<RawHit>& hits) : filter_(filter), hits_(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(filter_, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = BulletWorld::ColliderAt(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (!collider || !filter_.Accepts(*collider) || StartsInside(*collider, result.m_hitFraction))
            return m_closestHitFraction;
        m_collisionObject = result.m_collisionObject;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits_.push_back({collider, result.m_hitFraction, normal, btVector3(0, 0, 0)});
        return m_closestHitFraction;  // keep going: every hit counts
    }

private:
    QueryFilter filter_;
    std::vector<RawHit>& hits_;
};

class AllSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    AllSweep(const QueryFilter& filter, std::vector<RawHit>& hits) : filter_(filter), hits_(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(filter_, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider = BulletWorld::ColliderAt(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        // Unlike the rays, this does not test for a start inside the collider: SweepSphere has
        // found those beforehand and drops them itself.
        if (!collider || !filter_.Accepts(*collider)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Bullet gives this point in world space in spite of the field's name, so it is stored
        // unconverted. It can't be derived from the fraction, which leads to the sphere's centre
        // and not to where it touches.
        hits_.push_back({collider, result.m_hitFraction, normal, result.m_hitPointLocal});
        return m_closestHitFraction;
    }

private:
    QueryFilter filter_;
    std::vector<RawHit>& hits_;
};

class OverlapContacts final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapContacts(const QueryFilter& filter, const btCollisionObject& probe, std::vector<Collider*>& found)
        : filter_(filter), probe_(probe), found_(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(filter_, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        // Bullet also reports points where the surfaces are close but still apart; only a distance
        // of zero or less counts as overlap.
        if (point.getDistance() > 0) return 0;
        // Bullet may put the probe on either side of the pair, so the collider and its child index
        // are both taken from the opposite side.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
        Collider* collider = BulletWorld::ColliderAt(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
                                                     probeFirst ? index1 : index0);
        // A collider can touch the probe at several points but is listed once.
        if (collider && filter_.Accepts(*collider) && std::find(found_.begin(), found_.end(), collider) == found_.end())
            found_.push_back(collider);
        return 0;
    }

private:
    QueryFilter filter_;
    const btCollisionObject& probe_;
    std::vector<Collider*>& found_;
};

RaycastHit ToHit(const RawHit& raw, float distance) {
    RaycastHit hit;
    hit.collider = raw.collider;
    hit.point = FromBullet(raw.point);
    hit.normal = Normalized(FromBullet(raw.normal));
    hit.distance = distance;
    return hit;
}

/// One hit per collider (its nearest), nearest first.
void KeepNearestPerCollider(std::vector<RawHit>& hits) {
    // Sorts by collider and then by fraction, so the first of each group is its nearest hit and
    // the one std::unique keeps. Hits A 0.3, A 0.6, B 0.1 become A 0.3, B 0.1, and the last sort
    // restores the order along the cast: B, A.
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.collider != b.collider ? a.collider < b.collider : a.fraction < b.fraction;
    });
    hits.erase(std::unique(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
}

} // namespace

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                          RaycastHit* hit) {
    if (!UsableDirection(direction) || !(maxDistance > 0)) return false;
    SyncPending();
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + Normalized(direction) * reach);
    ClosestRay closest(filter);
    world_->rayTest(from, to, closest);
    if (!closest.collider_) return false;
    if (hit) {
        const btScalar fraction = closest.m_closestHitFraction;
        *hit = ToHit({closest.collider_, fraction, closest.normal_, from.lerp(to, fraction)}, fraction * reach);
    }
    return true;
}

void BulletWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             const QueryFilter& filter, std::vector<RaycastHit>& results) {
    results.clear();
    if (!UsableDirection(direction) || !(maxDistance > 0)) return;
    SyncPending();
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + Normalized(direction) * reach);
    std::vector<RawHit>& hits = Scratch();
    AllRay all(filter, hits);
    // Every hit is wanted, so there is no nearest one to stop at and Bullet's own walk serves
    // here.
    world_->rayTest(from, to, all);
    KeepNearestPerCollider(hits);
    for (RawHit& raw : hits) {
        raw.point = from.lerp(to, raw.fraction);
        results.push_back(ToHit(raw, raw.fraction * reach));
    }
}

bool BulletWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                             const QueryFilter& filter, RaycastHit* hit) {
    static std::vector<RaycastHit> hits;
    // Start overlaps are left out, so the front entry is the nearest collider the sphere meets on
    // its way.
    SweepSphere(origin, radius, direction, maxDistance, filter, hits, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

void BulletWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                const QueryFilter& filter, std::vector<RaycastHit>& results) {
    SweepSphere(origin, radius, direction, maxDistance, filter, results, true);
}

void BulletWorld::SweepSphere(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryFilter& filter, std::vector<RaycastHit>& results, bool reportStartOverlaps) {
    results.clear();
    if (!UsableDirection(direction) || !(maxDistance > 0)) return;
    SyncPending();
    // Bullet's sweep is unreliable for what the sphere starts in: find those first.
    static std::vector<Collider*> overlapping;
    // Needed even when start overlaps are not reported, because the loop at the end uses the list
    // to drop them from the sweep's hits.
    OverlapSphere(origin, radius, filter, overlapping);
    const Vector3 unit = Normalized(direction);
    if (reportStartOverlaps) {
        for (Collider* collider : overlapping) {
            // Such a hit has no meaningful point of contact: its normal is set to face back
            // against the sweep, and its point and distance stay as RaycastHit initialises them.
            RaycastHit hit;
            hit.collider = collider;
            hit.normal = -unit;
            results.push_back(hit);
        }
    }
    const float reach = Reach(maxDistance);
    // A zero or negative radius becomes a tiny sphere of 0.1 mm.
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
    std::vector<RawHit>& hits = Scratch();
    AllSweep all(filter, hits);
    world_->convexSweepTest(&sphere, from, to, all, 0);
    KeepNearestPerCollider(hits);
    for (const RawHit& raw : hits) {
        // Colliders met on the way are added behind the start overlaps, nearest first; one already
        // overlapping at the start can't appear twice.
        if (std::find(overlapping.begin(), overlapping.end(), raw.collider) != overlapping.end()) continue;
        results.push_back(ToHit(raw, raw.fraction * reach));
    }
}

void BulletWorld::OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter,
                                std::vector<Collider*>& results) {
    results.clear();
    SyncPending();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // A temporary object that never joins the world; contactTest needs just its shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    OverlapContacts contacts(filter, probe, results);
    world_->contactTest(&probe, contacts);
}

bool BulletWorld::RaycastOne(const BulletCollider& record, const Vector3& origin, const Vector3& direction,
                             float maxDistance, RaycastHit& hit) const {
    if (!record.registered || !record.shape.shape() || !UsableDirection(direction) || !(maxDistance > 0)) return false;
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + Normalized(direction) * reach);
    const btCollisionObject* owner = record.member ? static_cast<const btCollisionObject*>(record.body->rb.get()) : &record.object;
    const btTransform pose = ShapeWorldTransform(record);
    btCollisionObjectWrapper wrapper(nullptr, record.shape.shape(), owner, pose, -1, -1);
    ClosestRay closest(QueryFilter{}, &record.collider);
    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &wrapper, closest);
    if (!closest.collider_) return false;
    const btScalar fraction = closest.m_closestHitFraction;
    hit = ToHit({closest.collider_, fraction, closest.normal_, from.lerp(to, fraction)}, fraction * reach);
    return true;
}

} // namespace Platform::detail

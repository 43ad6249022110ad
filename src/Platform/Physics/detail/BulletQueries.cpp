// The world's queries: rays, swept spheres and overlap spheres, filtered by layer and trigger flag.
#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/detail/BulletMath.h"
#include "Platform/Physics/detail/BulletWorld.h"
#include "Platform/Physics/detail/HeightFieldRay.h"

namespace Platform::detail {
namespace {

/// Casts longer than this (metres) are cut short: Bullet needs an end point.
constexpr float farthest = 100000.0f;

float Reach(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, farthest) : farthest; }

bool UsableDirection(const Vector3& direction) { return glm::dot(direction, direction) > 1e-12f; }

int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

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
    btScalar fraction;
    btVector3 normal;
    btVector3 point;
};

/// Scratch space for the "all" queries, reused so that repeated casts do not allocate.
std::vector<RawHit>& Scratch() {
    static std::vector<RawHit> hits;
    hits.clear();
    return hits;
}

class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(const QueryFilter& filter, Collider* only = nullptr) : filter_(filter), only_(only) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(filter_, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = only_ ? only_ : BulletWorld::ColliderAt(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (!collider || !filter_.Accepts(*collider) || StartsInside(*collider, result.m_hitFraction))
            return m_closestHitFraction;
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
    QueryFilter filter_;
    Collider* only_;
};

/// One stretch of a ray, reported to the whole ray's closest-hit callback in the whole ray's fractions.
class RayStretch final : public btCollisionWorld::RayResultCallback {
public:
    RayStretch(ClosestRay& whole, btScalar start, btScalar span) : whole_(whole), start_(start), span_(span) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btScalar local = result.m_hitFraction;
        const btScalar before = whole_.m_closestHitFraction;
        result.m_hitFraction = start_ + local * span_;
        whole_.addSingleResult(result, normalInWorldSpace);
        if (whole_.m_closestHitFraction < before) m_closestHitFraction = local;
        return m_closestHitFraction;
    }

private:
    ClosestRay& whole_;
    btScalar start_, span_;
};

btTransform At(const btVector3& point) { return btTransform(btQuaternion::getIdentity(), point); }

/// Where the segment enters and leaves the box, as fractions; false when it misses.
bool ClipToBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi, btScalar& enter,
               btScalar& leave) {
    enter = 0;
    leave = 1;
    const btVector3 span = to - from;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(span[axis]) < 1e-12f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        btScalar near = (lo[axis] - from[axis]) / span[axis], far = (hi[axis] - from[axis]) / span[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

/// A terrain's own ray walk (HeightFieldRay) over its whole field, in the terrain's frame; the hit is
/// reported as the tile holding it, with the tile's triangle numbering, as the library would.
void WalkTerrain(const BulletCollider& terrain, const btVector3& from, const btVector3& to, ClosestRay& closest) {
    const HeightFieldRay* walk = terrain.shape.terrainWalk();
    if (!walk || terrain.objects.empty()) return;
    const btTransform inverse = terrain.pose.inverse();
    HeightFieldHit found;
    if (!walk->Cast(inverse * from, inverse * to, closest.m_closestHitFraction, found)) return;
    const std::size_t tile = terrain.shape.TileOf(found.cellX, found.cellZ);
    if (tile >= terrain.objects.size()) return;
    constexpr int side = BulletShape::cellsPerTile;
    btCollisionWorld::LocalShapeInfo shapeInfo{2 * (found.cellX % side) + (found.secondTriangle ? 1 : 0),
                                               found.cellZ % side};
    btCollisionWorld::LocalRayResult result(terrain.objects[tile].get(), &shapeInfo,
                                            terrain.pose.getBasis() * found.normal, found.fraction);
    closest.addSingleResult(result, true);
}

/// Whether the tree walk leaves the object to the terrains' own walk (done before it).
bool WalkedAsTerrain(const btCollisionObject& object) {
    const BulletEntry* entry = BulletWorld::EntryOf(&object);
    return entry && entry->kind == BulletEntry::Kind::Collider &&
           static_cast<const BulletCollider*>(entry)->shape.terrainWalk() != nullptr;
}

/// Bullet walks a height field cell by cell along the whole ray; walking a tile in stretches,
/// nearest first, lets a ray that meets the ground stop there. (The library's walk, used when it is
/// asked for in place of the terrains' own walk.)
void MarchTerrain(const btCollisionObject& tile, const btVector3& from, const btVector3& to, ClosestRay& closest) {
    const btCollisionShape& shape = *tile.getCollisionShape();
    btVector3 lo, hi;
    shape.getAabb(tile.getWorldTransform(), lo, hi);
    btScalar enter = 0, leave = 1;
    if (!ClipToBox(from, to, lo, hi, enter, leave)) return;
    constexpr int cellsPerStretch = 8;
    const btVector3& cell = shape.getLocalScaling();
    const btScalar stretch =
        cellsPerStretch * std::max(cell.x(), cell.z()) / std::max((to - from).length(), btScalar(1e-6f));
    const btCollisionObjectWrapper wrapper(nullptr, &shape, &tile, tile.getWorldTransform(), -1, -1);
    for (btScalar start = enter; start < leave && start < closest.m_closestHitFraction; start += stretch) {
        const btScalar end = std::min({leave, start + stretch, closest.m_closestHitFraction});
        RayStretch part(closest, start, end - start);
        btCollisionWorld::rayTestSingleInternal(At(from.lerp(to, start)), At(from.lerp(to, end)), &wrapper, part);
    }
}

/// The closest hit along a ray through the broadphase trees, nearer boxes first, passing over boxes
/// that begin beyond the nearest hit so far. (Bullet's own walk tests every box along the whole ray,
/// so a long ray would cost as much as all the scenery along it.)
class NearestFirstWalk {
public:
    NearestFirstWalk(const btVector3& from, const btVector3& to, ClosestRay& closest, bool libraryTerrainWalk)
        : from_(from), to_(to), closest_(closest), length_((to - from).length()), libraryTerrainWalk_(libraryTerrainWalk) {
        const btVector3 direction = (to - from) / length_;
        for (int axis = 0; axis < 3; ++axis)
            inverse_[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
    }

    void Run(const btDbvtBroadphase& broadphase) {
        PendingStack stack;
        for (const btDbvt* tree : {&broadphase.m_sets[0], &broadphase.m_sets[1]}) {
            btScalar enter = 0;
            if (tree->m_root && Enters(tree->m_root, enter)) Push(stack, {tree->m_root, enter});
        }
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            if (next.enter > Reach()) continue;  // a nearer hit was found meanwhile
            if (next.node->isleaf()) {
                Test(*static_cast<btBroadphaseProxy*>(next.node->data));
                continue;
            }
            const btDbvtNode* first = next.node->childs[0];
            const btDbvtNode* second = next.node->childs[1];
            btScalar enterFirst = 0, enterSecond = 0;
            const bool hitFirst = Enters(first, enterFirst), hitSecond = Enters(second, enterSecond);
            if (hitFirst && hitSecond && enterSecond < enterFirst) {
                std::swap(first, second);
                std::swap(enterFirst, enterSecond);
            }
            // The nearer child goes on top, to be walked first.
            if (hitFirst && hitSecond) Push(stack, {second, enterSecond});
            if (hitFirst || hitSecond) Push(stack, hitFirst ? Pending{first, enterFirst} : Pending{second, enterSecond});
        }
    }

private:
    struct Pending {
        const btDbvtNode* node;
        btScalar enter;  // metres along the ray where its box begins
    };
    /// The nodes still to walk: in a fixed array on the call's own stack (the trees are balanced, so
    /// a few dozen entries are plenty), spilling into the heap only for a tree deeper than that.
    class PendingStack {
    public:
        bool empty() const { return size_ == 0 && spill_.empty(); }
        void push_back(const Pending& pending) {
            if (size_ < capacity) local_[size_++] = pending;
            else spill_.push_back(pending);
        }
        Pending back() const { return spill_.empty() ? local_[size_ - 1] : spill_.back(); }
        void pop_back() {
            if (spill_.empty()) --size_;
            else spill_.pop_back();
        }

    private:
        static constexpr int capacity = 128;
        Pending local_[capacity];
        int size_ = 0;
        std::vector<Pending> spill_;
    };
    /// Puts a node on the stack and starts loading its children's boxes, which are tested when it
    /// comes off: the walk waits on memory more than it computes.
    static void Push(PendingStack& stack, const Pending& pending) {
        if (pending.node->isinternal()) {
            __builtin_prefetch(pending.node->childs[0]);
            __builtin_prefetch(pending.node->childs[1]);
        }
        stack.push_back(pending);
    }
    btScalar Reach() const { return closest_.m_closestHitFraction * length_; }
    /// The library's slab test (btRayAabb2) read straight from the node, without branches or a copy
    /// of its bounds: the walk's cost is mostly these tests and the loads of the nodes they read.
    bool Enters(const btDbvtNode* node, btScalar& enter) const {
        const btVector3& lo = node->volume.Mins();
        const btVector3& hi = node->volume.Maxs();
        btScalar nearest = -BT_LARGE_FLOAT, farthest = BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar a = (lo[axis] - from_[axis]) * inverse_[axis], b = (hi[axis] - from_[axis]) * inverse_[axis];
            nearest = std::max(nearest, std::min(a, b));
            farthest = std::min(farthest, std::max(a, b));
        }
        enter = nearest;
        return nearest <= farthest && farthest > 0 && nearest < Reach();
    }
    void Test(btBroadphaseProxy& proxy) {
        auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
        if (!closest_.needsCollision(&proxy)) return;
        if (object->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            if (libraryTerrainWalk_) MarchTerrain(*object, from_, to_, closest_);
            else if (!WalkedAsTerrain(*object)) MarchTerrain(*object, from_, to_, closest_);
            return;
        }
        const btCollisionObjectWrapper wrapper(nullptr, object->getCollisionShape(), object, object->getWorldTransform(), -1, -1);
        btCollisionWorld::rayTestSingleInternal(At(from_), At(to_), &wrapper, closest_);
    }

    btVector3 from_, to_;
    ClosestRay& closest_;
    btScalar length_;
    bool libraryTerrainWalk_;
    btVector3 inverse_;
};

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
        if (!collider || !filter_.Accepts(*collider)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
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
        if (point.getDistance() > 0) return 0;
        const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
        Collider* collider = BulletWorld::ColliderAt(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
                                                     probeFirst ? index1 : index0);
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
    // The ground first: its hit shortens the ray before the walk through the scenery's boxes.
    if (!libraryTerrainRays)
        for (const BulletCollider* terrain : terrains_)
            if (btBroadphaseProxy* proxy = terrain->objects.empty() ? nullptr : terrain->objects.front()->getBroadphaseHandle();
                proxy && closest.needsCollision(proxy))
                WalkTerrain(*terrain, from, to, closest);
    NearestFirstWalk(from, to, closest, libraryTerrainRays).Run(*broadphase_);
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
    OverlapSphere(origin, radius, filter, overlapping);
    const Vector3 unit = Normalized(direction);
    if (reportStartOverlaps) {
        for (Collider* collider : overlapping) {
            RaycastHit hit;
            hit.collider = collider;
            hit.normal = -unit;
            results.push_back(hit);
        }
    }
    const float reach = Reach(maxDistance);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
    std::vector<RawHit>& hits = Scratch();
    AllSweep all(filter, hits);
    world_->convexSweepTest(&sphere, from, to, all, 0);
    KeepNearestPerCollider(hits);
    for (const RawHit& raw : hits) {
        if (std::find(overlapping.begin(), overlapping.end(), raw.collider) != overlapping.end()) continue;
        results.push_back(ToHit(raw, raw.fraction * reach));
    }
}

void BulletWorld::OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter,
                                std::vector<Collider*>& results) {
    results.clear();
    SyncPending();
    btSphereShape sphere(std::max(radius, 1e-4f));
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
    ClosestRay closest(QueryFilter{}, &record.collider);
    if (record.member) {
        const btTransform pose = ShapeWorldTransform(record);
        const btCollisionObjectWrapper wrapper(nullptr, record.shape.shape(), record.body->rb.get(), pose, -1, -1);
        btCollisionWorld::rayTestSingleInternal(At(from), At(to), &wrapper, closest);
    } else {
        if (record.shape.terrainWalk() && !libraryTerrainRays) WalkTerrain(record, from, to, closest);
        for (const auto& object : record.objects) {
            if (object->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
                if (libraryTerrainRays || !record.shape.terrainWalk()) MarchTerrain(*object, from, to, closest);
                continue;
            }
            const btCollisionObjectWrapper wrapper(nullptr, object->getCollisionShape(), object.get(),
                                                   object->getWorldTransform(), -1, -1);
            btCollisionWorld::rayTestSingleInternal(At(from), At(to), &wrapper, closest);
        }
    }
    if (!closest.collider_) return false;
    const btScalar fraction = closest.m_closestHitFraction;
    hit = ToHit({closest.collider_, fraction, closest.normal_, from.lerp(to, fraction)}, fraction * reach);
    return true;
}

} // namespace Platform::detail

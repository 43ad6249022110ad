#include "Platform/Physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/detail/BulletMath.h"
#include "Platform/Physics/detail/TriggerTerrainTouch.h"

namespace Platform::detail {
namespace {

constexpr int everyGroup = -1;

btTransform PoseOf(const Transform& transform) { return Pose(transform.position(), transform.rotation()); }

btTransform Offset(const btVector3& by) { return btTransform(btQuaternion::getIdentity(), by); }

/// Bullet keeps (1 - d) of a velocity per second; drag slows by 1 / (1 + drag × dt) each step,
/// which over a second is about e^-drag.
btScalar DampingFor(float drag) { return drag <= 0 ? 0 : btScalar(1 - std::exp(-drag)); }

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

BodySettings SettingsOf(const Rigidbody& r) {
    return {r.mass(), r.drag(), r.angularDrag(), r.maxAngularVelocity(), r.useGravity(), r.isKinematic(),
            r.constraints(), r.collisionDetectionMode()};
}

/// Pairs the broadphase keeps: only those that can collide or call.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const BulletEntry* a = BulletWorld::EntryOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const BulletEntry* b = BulletWorld::EntryOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        return !a || !b || world_.Pairable(*a, *b);
    }

private:
    const BulletWorld& world_;
};

/// Checks the pair again each step, so ignoring a pair takes effect on pairs already found. A trigger
/// sphere against a terrain tile is answered by an overlap test, without the library's contacts.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, BulletWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {
        setNearCallback(&FilteringDispatcher::NearCallback);
    }
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        if (!body0->isActive() && !body1->isActive()) return false;
        const BulletEntry* a = BulletWorld::EntryOf(body0);
        const BulletEntry* b = BulletWorld::EntryOf(body1);
        return !a || !b || world_.Pairable(*a, *b);
    }
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        world_.contacts().ClearTouches();
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto& self = static_cast<FilteringDispatcher&>(dispatcher);
        const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const btCollisionObject *sphere = nullptr, *tile = nullptr;
        if (self.world_.libraryTriggerContacts || !TriggerTerrainTouch::Applies(object0, object1, sphere, tile))
            return defaultNearCallback(pair, dispatcher, info);
        if (pair.m_algorithm) {  // made while the library answered the pair: its points would linger
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        if (dispatcher.needsCollision(object0, object1) &&
            TriggerTerrainTouch::Touches(*sphere, *tile, self.world_.contactOffset))
            self.world_.contacts().NoteTouch(*BulletWorld::ColliderAt(sphere, -1), *BulletWorld::ColliderAt(tile, -1));
    }

    BulletWorld& world_;
};

/// The children of a body's compound are filtered one by one (their layers and ignored pairs).
bool ChildShapesPair(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
    const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
    const BulletWorld* world = BulletWorld::Current();
    return !a || !b || !world || world->CollidersPairable(*a, *b);
}

} // namespace

// ---- records ----

BulletCollider::BulletCollider(Collider& owner) : BulletEntry(Kind::Collider), collider(owner) { shape.SetOwner(&owner); }

BulletBody::BulletBody(Rigidbody& owner) : BulletEntry(Kind::Body), rigidbody(owner) {
    body = this;
    motion.body = this;
    btRigidBody::btRigidBodyConstructionInfo info(1, &motion, &empty);
    rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(static_cast<BulletEntry*>(this));
}

BulletBody::~BulletBody() = default;

void BodyMotionState::setWorldTransform(const btTransform& moved) {
    pose = moved;
    world->BodyMoved(*body);
}

void TransformLink::TransformMoved(Transform&) {
    if (body && world.writingBack_ != body) bodyMovedByGame = true;
    world.Queue(*this);
}

bool QueryFilter::Accepts(const Collider& collider) const {
    return LayerMask::Contains(layerMask, collider.gameObject().layer()) && (hitTriggers || !collider.isTrigger());
}

// ---- the world ----

BulletWorld::BulletWorld() : contacts_(*this) {
    assert(!current_ && "one physical world at a time");
    current_ = this;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects keep their boxes until they are moved; only moving ones are refreshed each step.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    layerCollides_.fill(0xffffffffu);
    gCompoundChildShapePairCallback = &ChildShapesPair;
    gCompoundCompoundChildShapePairCallback = &ChildShapesPair;
}

BulletWorld::~BulletWorld() {
    // The scenes are gone by now; anything left is let go without calls.
    for (auto& [transform, link] : links_) link->transform.SetObserver(nullptr);
    auto& objects = world_->getCollisionObjectArray();
    while (objects.size() > 0) {
        btCollisionObject* object = objects[objects.size() - 1];
        if (auto* entry = static_cast<BulletEntry*>(object->getUserPointer())) {
            if (entry->kind == BulletEntry::Kind::Collider) static_cast<BulletCollider*>(entry)->registered = false;
            else static_cast<BulletBody*>(entry)->registered = false;
        }
        world_->removeCollisionObject(object);
    }
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    world_.reset();
    current_ = nullptr;
}

bool BulletWorld::Registered(const Collider& collider) { return collider.record_ && collider.record_->registered; }
bool BulletWorld::Solid(const Collider& collider) { return collider.record_ && collider.record_->shape.convex(); }

// ---- transform links ----

TransformLink& BulletWorld::LinkFor(Transform& transform) {
    auto& slot = links_[&transform];
    if (!slot) {
        slot = std::make_unique<TransformLink>(*this, transform);
        assert(!transform.observer() && "a transform has one observer");
        transform.SetObserver(slot.get());
    }
    return *slot;
}

void BulletWorld::ReleaseLink(TransformLink& link) {
    if (link.body || !link.colliders.empty()) return;
    link.transform.SetObserver(nullptr);
    if (link.queued) Erase(pending_, &link);
    links_.erase(&link.transform);
}

void BulletWorld::Queue(TransformLink& link) {
    if (link.queued) return;
    link.queued = true;
    pending_.push_back(&link);
}

// ---- colliders ----

Vector3 BulletWorld::ScaleFor(const BulletCollider& record) const { return record.collider.transform().lossyScale(); }

void BulletWorld::BuildShape(BulletCollider& record) {
    const Vector3 scale = ScaleFor(record);
    record.collider.BuildShape(record.shape, scale, record.geometryChanged);
    record.shape.SetOwner(&record.collider);
    record.builtScale = scale;
    record.geometryChanged = false;
}

btTransform BulletWorld::ShapePose(const BulletCollider& record) const {
    const Transform& transform = record.collider.transform();
    return Pose(transform.TransformPoint(record.shape.center()), transform.rotation());
}

btTransform BulletWorld::ShapeWorldTransform(const BulletCollider& record) const {
    if (!record.member) return record.pose;
    const BulletBody& body = *record.body;
    return body.rb->getWorldTransform() * Offset(-body.centerOfMass) * record.memberPose;
}

BulletBody* BulletWorld::FindBody(const Transform& transform) const {
    for (const Transform* at = &transform; at; at = at->parent()) {
        auto* rigidbody = at->gameObject().GetComponent<Rigidbody>();
        if (rigidbody && rigidbody->record_ && rigidbody->record_->registered) return rigidbody->record_.get();
    }
    return nullptr;
}

void BulletWorld::AddCollider(Collider& collider) {
    if (!collider.record_) collider.record_ = std::make_unique<BulletCollider>(collider);
    BulletCollider& record = *collider.record_;
    if (record.registered) return;
    record.registered = true;
    ++counts_.colliders;
    record.trigger = collider.isTrigger();
    TransformLink& link = LinkFor(collider.transform());
    link.colliders.push_back(&record);
    record.link = &link;
    if (record.geometryChanged || ScaleFor(record) != record.builtScale) BuildShape(record);
    Attach(record, FindBody(collider.transform()));
    if (record.shape.kind() == BulletShape::Kind::Terrain) terrains_.push_back(&record);
    RebuildDirtyCompounds();
}

void BulletWorld::RemoveCollider(Collider& collider, bool callSelf, bool quiet) {
    BulletCollider* record = collider.record_.get();
    if (!record || !record->registered) return;
    if (!record->body) NoteStaticBox(*record);
    Detach(*record);
    if (TransformLink* link = record->link) {
        Erase(link->colliders, record);
        record->link = nullptr;
        ReleaseLink(*link);
    }
    record->registered = false;
    Erase(terrains_, record);
    --counts_.colliders;
    RebuildDirtyCompounds();
    WakeBodiesInNotedBoxes();
    // Calls last: what they do finds the world consistent.
    quiet = quiet || (quietScene_ && collider.gameObject().scene() == quietScene_);
    contacts_.EndPairsOf(collider, callSelf, quiet);
}

void BulletWorld::ColliderChanged(Collider& collider) {
    BulletCollider* record = collider.record_.get();
    if (!record) return;
    record->geometryChanged = true;
    if (!record->registered) return;
    Detach(*record);
    record->trigger = collider.isTrigger();
    BuildShape(*record);
    Attach(*record, FindBody(collider.transform()));
    Erase(terrains_, record);
    if (record->shape.kind() == BulletShape::Kind::Terrain) terrains_.push_back(record);
    RebuildDirtyCompounds();
}

void BulletWorld::ForgetCollider(Collider& collider) {
    BulletCollider* record = collider.record_.get();
    if (!record || record->ignoreCount == 0) return;
    const std::uint64_t self = (static_cast<std::uint64_t>(collider.Id().index) << 32) | collider.Id().generation;
    std::erase_if(ignored_, [&](const PairKey& key) {
        if (key.low != self && key.high != self) return false;
        const std::uint64_t other = key.low == self ? key.high : key.low;
        const ObjectId otherId{static_cast<std::uint32_t>(other >> 32), static_cast<std::uint32_t>(other)};
        if (auto* otherCollider = static_cast<Collider*>(Object::Resolve(otherId)); otherCollider && otherCollider->record_)
            --otherCollider->record_->ignoreCount;
        return true;
    });
    record->ignoreCount = 0;
}

void BulletWorld::Attach(BulletCollider& record, BulletBody* body) {
    record.body = body;
    record.member = false;
    if (!record.shape.shape()) return;  // bad data: stays out of the world
    if (body && !record.trigger && !record.shape.concave()) {
        record.member = true;
        body->members.push_back(&record);
        MarkCompoundDirty(*body);
        return;
    }
    if (body) body->followers.push_back(&record);
    AddOwnObject(record);
}

void BulletWorld::AddOwnObject(BulletCollider& record) {
    const auto& parts = record.shape.parts();
    record.objects.resize(parts.size());
    int flags = record.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A static collider sleeps in Bullet's eyes until it moves; one under a body rides along with it.
    flags |= record.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!record.objects[i]) record.objects[i] = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *record.objects[i];
        object.setUserPointer(static_cast<BulletEntry*>(&record));
        object.setCollisionShape(parts[i].shape);
        object.setCollisionFlags(flags);
        object.forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    record.pose = ShapePose(record);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        record.objects[i]->setWorldTransform(record.pose * parts[i].offset);
        world_->addCollisionObject(record.objects[i].get(), 1, everyGroup);
    }
    addedSinceOptimize_ += static_cast<int>(parts.size());
    if (!record.body) MarkMovedStatic(record);  // a new static meets bodies that sleep where it appears
}

void BulletWorld::PlaceOwnObjects(BulletCollider& record) {
    record.pose = ShapePose(record);
    const auto& parts = record.shape.parts();
    for (std::size_t i = 0; i < record.objects.size() && i < parts.size(); ++i) {
        btCollisionObject& object = *record.objects[i];
        object.setWorldTransform(record.pose * parts[i].offset);
        if (object.getBroadphaseHandle()) world_->updateSingleAabb(&object);
    }
}

void BulletWorld::Detach(BulletCollider& record) {
    if (record.member) {
        // Out of the compound now, so that it never holds a shape about to be rebuilt or freed.
        record.body->compound.removeChildShape(record.shape.shape());
        Erase(record.body->members, &record);
        if (record.body->registered) MarkCompoundDirty(*record.body);
    } else {
        for (auto& object : record.objects)
            if (object && object->getBroadphaseHandle()) world_->removeCollisionObject(object.get());
        if (record.body) Erase(record.body->followers, &record);
    }
    if (record.movedStatic) {
        Erase(movedStatics_, &record);
        record.movedStatic = false;
    }
    record.member = false;
    record.body = nullptr;
}

// ---- bodies ----

void BulletWorld::AddBody(Rigidbody& rigidbody) {
    if (!rigidbody.record_) rigidbody.record_ = std::make_unique<BulletBody>(rigidbody);
    BulletBody& body = *rigidbody.record_;
    if (body.registered) return;
    body.motion.world = this;
    body.registered = true;
    bodies_.push_back(&body);
    TransformLink& link = LinkFor(rigidbody.transform());
    link.body = &body;
    link.bodyMovedByGame = false;
    body.link = &link;
    // Colliders below that now have this body as their nearest one join it.
    for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
        BulletCollider* record = collider->record_.get();
        if (!record || !record->registered || record->body == &body) continue;
        if (FindBody(collider->transform()) != &body) continue;
        Detach(*record);
        Attach(*record, &body);
    }
    body.dynamic = !rigidbody.isKinematic();
    body.applied = {};
    RebuildCompound(body);
    ApplySettings(body);
    body.rb->setLinearVelocity(ToBullet(rigidbody.velocity_));
    body.rb->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
    body.velocityMirror = rigidbody.velocity_;
    body.angularMirror = rigidbody.angularVelocity_;
    world_->addRigidBody(body.rb.get(), 1, everyGroup);
    RebuildDirtyCompounds();
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody) {
    BulletBody* found = rigidbody.record_.get();
    if (!found || !found->registered) return;
    BulletBody& body = *found;
    rigidbody.velocity_ = FromBullet(body.rb->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBullet(body.rb->getAngularVelocity());
    body.registered = false;
    world_->removeRigidBody(body.rb.get());
    Erase(bodies_, &body);
    if (body.written) {
        Erase(written_, &body);
        body.written = false;
    }
    if (body.compoundDirty) {
        Erase(dirtyCompounds_, &body);
        body.compoundDirty = false;
    }
    // Its colliders fall back to the next body up, or become static.
    std::vector<BulletCollider*> riders = body.members;
    riders.insert(riders.end(), body.followers.begin(), body.followers.end());
    for (BulletCollider* record : riders) Detach(*record);
    while (body.compound.getNumChildShapes() > 0) body.compound.removeChildShapeByIndex(body.compound.getNumChildShapes() - 1);
    body.rb->setCollisionShape(&body.empty);
    for (BulletCollider* record : riders) Attach(*record, FindBody(record->collider.transform()));
    if (TransformLink* link = body.link) {
        link->body = nullptr;
        body.link = nullptr;
        ReleaseLink(*link);
    }
    RebuildDirtyCompounds();
}

void BulletWorld::MarkCompoundDirty(BulletBody& body) {
    if (body.compoundDirty) return;
    body.compoundDirty = true;
    dirtyCompounds_.push_back(&body);
}

void BulletWorld::RebuildDirtyCompounds() {
    for (std::size_t i = 0; i < dirtyCompounds_.size(); ++i) {
        BulletBody& body = *dirtyCompounds_[i];
        body.compoundDirty = false;
        if (body.registered) RebuildCompound(body);
    }
    dirtyCompounds_.clear();
}

void BulletWorld::RebuildCompound(BulletBody& body) {
    btCompoundShape& compound = body.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const btTransform objectPose = PoseOf(body.rigidbody.transform());
    const btTransform toObject = objectPose.inverse();
    // The mass is centred on the members, weighted by their volumes.
    btVector3 weighted(0, 0, 0);
    btScalar volume = 0;
    for (BulletCollider* member : body.members) {
        member->memberPose = toObject * ShapePose(*member);
        const btScalar v = std::max(member->shape.Volume(), 1e-9f);
        weighted += member->memberPose.getOrigin() * v;
        volume += v;
    }
    body.centerOfMass = volume > 0 ? weighted / volume : btVector3(0, 0, 0);
    for (BulletCollider* member : body.members)
        compound.addChildShape(btTransform(member->memberPose.getBasis(), member->memberPose.getOrigin() - body.centerOfMass),
                               member->shape.shape());
    body.rb->setCollisionShape(body.members.empty() ? static_cast<btCollisionShape*>(&body.empty) : &compound);
    UpdateMass(body);
    const btTransform pose = objectPose * Offset(body.centerOfMass);
    body.motion.pose = pose;
    body.rb->setCenterOfMassTransform(pose);
    if (btBroadphaseProxy* proxy = body.rb->getBroadphaseHandle()) {
        world_->updateSingleAabb(body.rb.get());
        // The shape changed under existing pairs: let them be made again.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    }
}

void BulletWorld::UpdateMass(BulletBody& body) {
    btRigidBody& rb = *body.rb;
    if (body.dynamic) {
        const btScalar mass = std::max(body.rigidbody.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        const bool single = body.members.size() == 1 &&
                            std::abs(body.members[0]->memberPose.getRotation().w()) > 0.99999f;
        if (body.members.empty()) inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        else if (single) body.members[0]->shape.shape()->calculateLocalInertia(mass, inertia);
        else body.compound.calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
    } else {
        rb.setMassProps(0, btVector3(0, 0, 0));
    }
    // Bullet marks massless bodies static; a kinematic body is not, or it would not be stepped.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!body.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
}

void BulletWorld::ApplySettings(BulletBody& body) {
    btRigidBody& rb = *body.rb;
    const BodySettings settings = SettingsOf(body.rigidbody);
    const bool kindChanged = body.applied.mass < 0 || settings.isKinematic != body.applied.isKinematic;
    body.dynamic = !settings.isKinematic;
    UpdateMass(body);
    if (body.dynamic) {
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    } else {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (settings.useGravity && body.dynamic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world_->getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(DampingFor(settings.drag), DampingFor(settings.angularDrag));
    using C = RigidbodyConstraints;
    const auto freeze = [&](C flag) { return HasAny(settings.constraints, flag) ? btScalar(0) : btScalar(1); };
    rb.setLinearFactor(btVector3(freeze(C::FreezePositionX), freeze(C::FreezePositionY), freeze(C::FreezePositionZ)));
    rb.setAngularFactor(btVector3(freeze(C::FreezeRotationX), freeze(C::FreezeRotationY), freeze(C::FreezeRotationZ)));
    if (settings.detection != CollisionDetectionMode::Discrete) {
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        const btScalar smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), btScalar(0.01f));
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
    body.applied = settings;
    if (kindChanged && rb.getBroadphaseHandle()) {
        // Bullet sorts bodies into static, kinematic and dynamic when they are added.
        world_->removeRigidBody(&rb);
        world_->addRigidBody(&rb, 1, everyGroup);
    }
}

// ---- moving things into the world ----

void BulletWorld::SyncPending() {
    if (pending_.empty()) return;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        TransformLink& link = *pending_[i];
        link.queued = false;
        SyncLink(link);
    }
    pending_.clear();
    RebuildDirtyCompounds();
    WakeBodiesInNotedBoxes();
}

void BulletWorld::SyncLink(TransformLink& link) {
    if (link.body) {
        if (link.bodyMovedByGame) TeleportBody(*link.body);
        else link.transform.position();  // read it, so that its next move is heard
        link.bodyMovedByGame = false;
    }
    for (BulletCollider* record : link.colliders) SyncCollider(*record);
}

void BulletWorld::TeleportBody(BulletBody& body) {
    const btTransform pose = PoseOf(body.rigidbody.transform()) * Offset(body.centerOfMass);
    body.motion.pose = pose;
    if (body.dynamic) {
        body.rb->setCenterOfMassTransform(pose);
        body.rb->activate(true);
    } else {
        body.rb->setWorldTransform(pose);  // Bullet works out the kinematic velocity from the motion state
    }
    // A compound waiting to be rebuilt gets its box then.
    if (body.rb->getBroadphaseHandle() && !body.compoundDirty) world_->updateSingleAabb(body.rb.get());
    ++counts_.synced;
}

void BulletWorld::SyncCollider(BulletCollider& record) {
    if (ScaleFor(record) != record.builtScale) {
        BulletBody* body = record.body;
        Detach(record);
        BuildShape(record);
        Attach(record, body);
        ++counts_.synced;
        return;
    }
    if (!record.shape.shape()) return;
    if (record.member) {
        BulletBody& body = *record.body;
        if (body.compoundDirty) return;  // rebuilt whole after the sync
        const btTransform relative = PoseOf(body.rigidbody.transform()).inverse() * ShapePose(record);
        if (SamePose(relative, record.memberPose)) return;  // it moved with its body
        record.memberPose = relative;
        for (int i = 0; i < body.compound.getNumChildShapes(); ++i) {
            if (body.compound.getChildShape(i) != record.shape.shape()) continue;
            body.compound.updateChildTransform(i, btTransform(relative.getBasis(), relative.getOrigin() - body.centerOfMass));
            break;
        }
        if (body.rb->getBroadphaseHandle()) world_->updateSingleAabb(body.rb.get());
        ++counts_.synced;
        return;
    }
    if (!record.body) NoteStaticBox(record);  // where it was
    PlaceOwnObjects(record);
    ++counts_.synced;
    if (!record.body) {
        NoteStaticBox(record);  // and where it is now
        MarkMovedStatic(record);
    }
}

void BulletWorld::NoteStaticBox(const BulletCollider& record) {
    for (const auto& object : record.objects)
        if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle())
            wakeBoxes_.emplace_back(proxy->m_aabbMin, proxy->m_aabbMax);
}

void BulletWorld::WakeBodiesInNotedBoxes() {
    if (wakeBoxes_.empty()) return;
    // Bullet wakes what a moving body touches, not what a static collider left or reached:
    // sleeping bodies where one moved or vanished wake here (there are seldom many of either).
    for (BulletBody* body : bodies_) {
        const btBroadphaseProxy* proxy = body->rb->getBroadphaseHandle();
        if (!body->dynamic || body->rb->isActive() || !proxy) continue;
        for (const auto& [lo, hi] : wakeBoxes_) {
            if (!TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            body->rb->activate(true);
            break;
        }
    }
    wakeBoxes_.clear();
}

void BulletWorld::MarkMovedStatic(BulletCollider& record) {
    if (record.movedStatic) return;
    // Kinematic and awake for the coming step, so that sleeping bodies it touches are met (and woken).
    record.movedStatic = true;
    for (auto& object : record.objects) {
        object->setCollisionFlags((object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(ACTIVE_TAG);
    }
    movedStatics_.push_back(&record);
}

void BulletWorld::SettleMovedStatics() {
    for (BulletCollider* record : movedStatics_) {
        record->movedStatic = false;
        for (auto& object : record->objects) {
            object->setCollisionFlags((object->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                                      btCollisionObject::CF_STATIC_OBJECT);
            object->forceActivationState(ISLAND_SLEEPING);
        }
    }
    movedStatics_.clear();
}

// ---- the step ----

void BulletWorld::BodyMoved(BulletBody& body) {
    if (body.written) return;
    body.written = true;
    written_.push_back(&body);
}

void BulletWorld::PrepareBodies() {
    for (BulletBody* body : bodies_) {
        Rigidbody& rigidbody = body->rigidbody;
        btRigidBody& rb = *body->rb;
        if (SettingsOf(rigidbody) != body->applied) ApplySettings(*body);
        // Velocities written through the bound fields (scene data, scripts).
        if (rigidbody.velocity_ != body->velocityMirror) {
            rb.setLinearVelocity(ToBullet(rigidbody.velocity_));
            body->velocityMirror = rigidbody.velocity_;
            rb.activate(true);
        }
        if (rigidbody.angularVelocity_ != body->angularMirror) {
            rb.setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
            body->angularMirror = rigidbody.angularVelocity_;
            rb.activate(true);
        }
        if (body->hasMovePosition || body->hasMoveRotation) {
            const btTransform current = rb.getWorldTransform() * Offset(-body->centerOfMass);
            const btVector3 position = body->hasMovePosition ? ToBullet(body->movePosition) : current.getOrigin();
            const btQuaternion rotation = body->hasMoveRotation ? ToBullet(body->moveRotation) : current.getRotation();
            const btTransform pose = btTransform(rotation, position) * Offset(body->centerOfMass);
            body->motion.pose = pose;
            if (body->dynamic) {
                rb.setCenterOfMassTransform(pose);
                rb.activate(true);
            }
            BodyMoved(*body);
            body->hasMovePosition = body->hasMoveRotation = false;
        }
        if (body->dynamic) {
            const btVector3 spin = rb.getAngularVelocity();
            const btScalar limit = rigidbody.maxAngularVelocity();
            if (spin.length2() > limit * limit) rb.setAngularVelocity(spin * (limit / spin.length()));
            body->velocityBefore = rb.getLinearVelocity();
        }
    }
}

void BulletWorld::Step(float seconds) {
    counts_.synced = 0;
    SyncPending();
    if (addedSinceOptimize_ > 256 && addedSinceOptimize_ * 4 > world_->getNumCollisionObjects()) {
        // Many objects at once (a level loading): rebuild the broadphase trees whole, for quick rays.
        broadphase_->optimize();
        addedSinceOptimize_ = 0;
    }
    PrepareBodies();
    RebuildDirtyCompounds();
    world_->stepSimulation(seconds, 0, seconds);
    WriteBack();
    SettleMovedStatics();
    contacts_.Update(*dispatcher_);
}

void BulletWorld::WriteBack() {
    counts_.written = written_.size();
    for (std::size_t i = 0; i < written_.size(); ++i) {
        BulletBody& body = *written_[i];
        body.written = false;
        if (!body.registered) continue;
        const btTransform objectPose = body.rb->getWorldTransform() * Offset(-body.centerOfMass);
        writingBack_ = &body;
        body.rigidbody.transform().SetPositionAndRotation(FromBullet(objectPose.getOrigin()),
                                                           FromBullet(objectPose.getRotation()));
        writingBack_ = nullptr;
        body.rigidbody.velocity_ = body.velocityMirror = FromBullet(body.rb->getLinearVelocity());
        body.rigidbody.angularVelocity_ = body.angularMirror = FromBullet(body.rb->getAngularVelocity());
    }
    written_.clear();
}

// ---- filtering ----

BulletWorld::PairKey BulletWorld::KeyOf(const Collider& a, const Collider& b) {
    const auto pack = [](ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; };
    const std::uint64_t x = pack(a.Id()), y = pack(b.Id());
    return {std::min(x, y), std::max(x, y)};
}

bool BulletWorld::Pairable(const BulletEntry& a, const BulletEntry& b) const {
    if (!a.body && !b.body) return false;           // two static colliders
    if (a.body == b.body) return false;             // parts of one body
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;  // nothing would move or call
    if (a.kind == BulletEntry::Kind::Collider && b.kind == BulletEntry::Kind::Collider)
        return CollidersPairable(static_cast<const BulletCollider&>(a).collider,
                                 static_cast<const BulletCollider&>(b).collider);
    return true;  // a body's colliders are checked child by child
}

bool BulletWorld::CollidersPairable(const Collider& a, const Collider& b) const {
    if (!LayersCollide(a.gameObject().layer(), b.gameObject().layer())) return false;
    const bool bothIgnoreSome = a.record_ && b.record_ && a.record_->ignoreCount > 0 && b.record_->ignoreCount > 0;
    return !bothIgnoreSome || !ignored_.contains(KeyOf(a, b));
}

bool BulletWorld::IsIgnored(const Collider& a, const Collider& b) const { return ignored_.contains(KeyOf(a, b)); }

std::vector<btCollisionObject*> BulletWorld::ObjectsOf(const Collider& collider) {
    std::vector<btCollisionObject*> objects;
    BulletCollider* record = collider.record_.get();
    if (!record || !record->registered || !record->shape.shape()) return objects;
    if (record->member) objects.push_back(record->body->rb.get());
    else
        for (auto& object : record->objects)
            if (object->getBroadphaseHandle()) objects.push_back(object.get());
    return objects;
}

void BulletWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (!a.record_) a.record_ = std::make_unique<BulletCollider>(a);
    if (!b.record_) b.record_ = std::make_unique<BulletCollider>(b);
    const PairKey key = KeyOf(a, b);
    if (ignore) {
        if (ignored_.insert(key).second) {
            ++a.record_->ignoreCount;
            ++b.record_->ignoreCount;
        }
        contacts_.Forget(a, b);
    } else if (ignored_.erase(key)) {
        --a.record_->ignoreCount;
        --b.record_->ignoreCount;
    }
    RefreshPair(a, b, ignore);
}

void BulletWorld::RefreshPair(Collider& a, Collider& b, bool ignore) {
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    for (btCollisionObject* objectA : ObjectsOf(a)) {
        if (!ignore) {
            // The broadphase may have turned the pair down: let it look again.
            world_->refreshBroadphaseProxy(objectA);
            continue;
        }
        // Drop the contact points found so far; the filters keep the pair from making new ones.
        for (btCollisionObject* objectB : ObjectsOf(b))
            if (btBroadphasePair* pair = cache->findPair(objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle()))
                cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
}

void BulletWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    const unsigned l1 = static_cast<unsigned>(layer1) & 31u, l2 = static_cast<unsigned>(layer2) & 31u;
    const bool collides = LayersCollide(layer1, layer2);
    if (collides == !ignore) return;
    if (ignore) {
        layerCollides_[l1] &= ~(1u << l2);
        layerCollides_[l2] &= ~(1u << l1);
    } else {
        layerCollides_[l1] |= 1u << l2;
        layerCollides_[l2] |= 1u << l1;
    }
    // Rare (set-up): every pair is looked at again.
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world_->refreshBroadphaseProxy(objects[i]);
}

bool BulletWorld::LayersCollide(int layer1, int layer2) const {
    return (layerCollides_[static_cast<unsigned>(layer1) & 31u] >> (static_cast<unsigned>(layer2) & 31u)) & 1u;
}

// ---- geometry ----

Collider* BulletWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    const BulletEntry* entry = EntryOf(object);
    if (!entry) return nullptr;
    if (entry->kind == BulletEntry::Kind::Collider) return &static_cast<const BulletCollider*>(entry)->collider;
    const auto& body = *static_cast<const BulletBody*>(entry);
    if (body.rb->getCollisionShape() != &body.compound || childIndex < 0 ||
        childIndex >= body.compound.getNumChildShapes())
        return nullptr;
    return static_cast<Collider*>(body.compound.getChildShape(childIndex)->getUserPointer());
}

Vector3 BulletWorld::gravity() const { return FromBullet(world_->getGravity()); }

void BulletWorld::SetGravity(const Vector3& gravity) {
    world_->setGravity(ToBullet(gravity));
    // Bullet tells only awake bodies; sleeping ones hear it here.
    for (BulletBody* body : bodies_)
        if (body->dynamic && body->rigidbody.useGravity()) body->rb->setGravity(ToBullet(gravity));
}

} // namespace Platform::detail

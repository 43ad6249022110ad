#include "Platform/Physics/detail/BulletContacts.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/detail/BulletMath.h"
#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform::detail {
namespace {

std::uint64_t Packed(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

Collider* Resolve(ObjectId id) { return static_cast<Collider*>(Object::Resolve(id)); }

btVector3 VelocityOf(const BulletEntry& entry) {
    const BulletBody* body = entry.body;
    if (!body || !body->rb) return {0, 0, 0};
    return body->dynamic ? body->velocityBefore : body->rb->getLinearVelocity();
}

/// The components of the collider's object, then those of its body's object when that is another:
/// contact calls reach both, as long as the object is active.
template <class F>
void CallReceivers(Collider& self, F&& call) {
    auto callOn = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (std::size_t i = 0; i < object.components().size(); ++i) call(*object.components()[i]);
    };
    GameObject& object = self.gameObject();
    callOn(object);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &object) callOn(body->gameObject());
}

} // namespace

void BulletContacts::Update(btDispatcher& dispatcher) {
    Gather(dispatcher);
    Compare();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event event = events_[i];
        Deliver(event, event.call != Call::TriggerExit);
    }
}

void BulletContacts::Gather(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const BulletEntry* entry0 = BulletWorld::EntryOf(object0);
        const BulletEntry* entry1 = BulletWorld::EntryOf(object1);
        if (!entry0 || !entry1) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > world_.contactOffset) continue;
            Collider* collider0 = BulletWorld::ColliderAt(object0, point.m_index0);
            Collider* collider1 = BulletWorld::ColliderAt(object1, point.m_index1);
            if (!collider0 || !collider1 || collider0 == collider1) continue;
            const bool firstIsLow = Packed(collider0->Id()) < Packed(collider1->Id());
            Pair pair = PairOf(*collider0, *collider1);
            pair.depth = point.getDistance();
            pair.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from object1 towards object0.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB);
            const Vector3 velocity0 = FromBullet(VelocityOf(*entry0)), velocity1 = FromBullet(VelocityOf(*entry1));
            pair.normal = firstIsLow ? normal : -normal;
            pair.relativeVelocity = firstIsLow ? velocity1 - velocity0 : velocity0 - velocity1;
            current_.push_back(pair);
        }
    }
    for (const auto& [trigger, other] : touches_) current_.push_back(PairOf(*trigger, *other));
    // One entry per pair: its deepest point.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return x.low != y.low ? x.low < y.low : x.high != y.high ? x.high < y.high : x.depth < y.depth;
    });
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                   current_.end());
}

BulletContacts::Pair BulletContacts::PairOf(const Collider& collider0, const Collider& collider1) {
    const bool firstIsLow = Packed(collider0.Id()) < Packed(collider1.Id());
    Pair pair;
    pair.a = firstIsLow ? collider0.Id() : collider1.Id();
    pair.b = firstIsLow ? collider1.Id() : collider0.Id();
    pair.low = Packed(pair.a);
    pair.high = Packed(pair.b);
    pair.trigger = collider0.isTrigger() || collider1.isTrigger();
    return pair;
}

void BulletContacts::Compare() {
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            if (previous_[i].trigger) events_.push_back({Call::TriggerExit, previous_[i]});
            ++i;
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            events_.push_back({current_[j].trigger ? Call::TriggerEnter : Call::CollisionEnter, current_[j]});
            ++j;
        } else {
            if (current_[j].trigger) events_.push_back({Call::TriggerStay, current_[j]});
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
}

void BulletContacts::Deliver(const Event& event, bool requireRegistered, bool callA, bool callB) {
    Collider* a = Resolve(event.pair.a);
    Collider* b = Resolve(event.pair.b);
    if (!a || !b) return;
    if (requireRegistered && (!BulletWorld::Registered(*a) || !BulletWorld::Registered(*b))) return;
    if (Scene* quiet = world_.quietScene(); quiet && (a->gameObject().scene() == quiet || b->gameObject().scene() == quiet))
        return;
    const Pair& pair = event.pair;
    switch (event.call) {
        case Call::TriggerEnter:
            if (callA) CallReceivers(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
            if (callB) CallReceivers(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
            break;
        case Call::TriggerStay:
            if (callA) CallReceivers(*a, [&](Component& c) { c.OnTriggerStay(*b); });
            if (callB) CallReceivers(*b, [&](Component& c) { c.OnTriggerStay(*a); });
            break;
        case Call::TriggerExit:
            if (callA) CallReceivers(*a, [&](Component& c) { c.OnTriggerExit(*b); });
            if (callB) CallReceivers(*b, [&](Component& c) { c.OnTriggerExit(*a); });
            break;
        case Call::CollisionEnter: {
            const Collision forA{b, a, pair.point, pair.normal, pair.relativeVelocity};
            const Collision forB{a, b, pair.point, -pair.normal, -pair.relativeVelocity};
            if (callA) CallReceivers(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
            if (callB) CallReceivers(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
            break;
        }
    }
}

void BulletContacts::EndPairsOf(const Collider& collider, bool callSelf, bool quiet) {
    const ObjectId id = collider.Id();
    std::vector<Pair> ended;
    std::erase_if(previous_, [&](const Pair& pair) {
        if (pair.a != id && pair.b != id) return false;
        if (pair.trigger) ended.push_back(pair);
        return true;
    });
    if (quiet) return;
    for (const Pair& pair : ended) {
        const bool selfIsA = pair.a == id;
        Deliver({Call::TriggerExit, pair}, false, selfIsA ? callSelf : true, selfIsA ? true : callSelf);
    }
}

void BulletContacts::Forget(const Collider& a, const Collider& b) {
    std::erase_if(previous_, [&](const Pair& pair) {
        return (pair.a == a.Id() && pair.b == b.Id()) || (pair.a == b.Id() && pair.b == a.Id());
    });
}

} // namespace Platform::detail

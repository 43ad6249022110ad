#include "Platform/Physics/Collider.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/detail/BulletMath.h"
#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform {

SNIPER_COMPONENT(Collider);

Collider::Collider() = default;

Collider::~Collider() {
    detail::BulletWorld* world = detail::BulletWorld::Current();
    if (!world || !record_) return;
    // Freed without its disable call (never expected): leave quietly.
    world->RemoveCollider(*this, false, true);
    world->ForgetCollider(*this);
}

void Collider::Bind(Binder& binder) { binder.Field("isTrigger", isTrigger_); }

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (auto* world = detail::BulletWorld::Current()) world->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (!record_) return;
    record_->geometryChanged = true;
    if (auto* world = detail::BulletWorld::Current()) world->ColliderChanged(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().bullet().AddCollider(*this); }

void Collider::OnDisable() {
    // Its own object hears its exits only when the collider itself was switched off.
    const bool switchedOff = !enabled() && gameObject().activeInHierarchy();
    if (auto* world = detail::BulletWorld::Current()) world->RemoveCollider(*this, switchedOff);
}

void Collider::OnDestroy() {
    if (auto* world = detail::BulletWorld::Current()) world->ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (detail::BulletWorld::Registered(*this)) return record_->body ? &record_->body->rigidbody : nullptr;
    for (const Transform* at = &transform(); at; at = at->parent())
        if (auto* body = at->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    detail::BulletWorld* world = detail::BulletWorld::Current();
    if (!world || !detail::BulletWorld::Registered(*this) || !record_->shape.shape()) return {};
    world->SyncPending();
    const btTransform pose = world->ShapeWorldTransform(*record_);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const auto& part : record_->shape.parts()) {
        btVector3 partLo, partHi;
        part.shape->getAabb(pose * part.offset, partLo, partHi);
        lo.setMin(partLo);
        hi.setMax(partHi);
    }
    return Bounds::FromMinMax(detail::FromBullet(lo), detail::FromBullet(hi));
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    detail::BulletWorld* world = detail::BulletWorld::Current();
    if (!world || !detail::BulletWorld::Registered(*this) || !record_->shape.shape()) return position;
    world->SyncPending();
    const btTransform pose = world->ShapeWorldTransform(*record_);
    if (auto local = record_->shape.ClosestPoint(pose.invXform(detail::ToBullet(position))))
        return detail::FromBullet(pose * *local);
    return bounds().ClosestPoint(position);
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    detail::BulletWorld* world = detail::BulletWorld::Current();
    if (!world || !record_) return false;
    world->SyncPending();
    return world->RaycastOne(*record_, origin, direction, maxDistance, hit);
}

} // namespace Platform

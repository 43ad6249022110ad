#include "Platform/Physics/Rigidbody.h"

#include <algorithm>

#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/detail/BulletMath.h"
#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform {

SNIPER_COMPONENT(Rigidbody);

namespace {
bool Live(const std::unique_ptr<detail::BulletBody>& record) { return record && record->registered; }
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (Live(record_))
        if (auto* world = detail::BulletWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::Bind(Binder& binder) {
    binder.Field("mass", mass_)
        .Field("drag", drag_)
        .Field("angularDrag", angularDrag_)
        .Field("useGravity", useGravity_)
        .Field("isKinematic", isKinematic_)
        .Field("constraints", constraints_)
        .Field("maxAngularVelocity", maxAngularVelocity_)
        .Field("collisionDetectionMode", collisionDetectionMode_)
        .Field("velocity", velocity_)
        .Field("angularVelocity", angularVelocity_);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().bullet().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (auto* world = detail::BulletWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
    if (Live(record_)) detail::BulletWorld::Current()->ApplySettings(*record_);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    SettingsChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged();
}
void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = std::max(0.0f, limit);
    SettingsChanged();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    SettingsChanged();
}

// ---- motion ----

Vector3 Rigidbody::velocity() const {
    return Live(record_) ? detail::FromBullet(record_->rb->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    if (!Live(record_)) return;
    record_->velocityMirror = velocity;
    record_->rb->setLinearVelocity(detail::ToBullet(velocity));
    if (glm::dot(velocity, velocity) > 0) record_->rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return Live(record_) ? detail::FromBullet(record_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    angularVelocity_ = velocity;
    if (!Live(record_)) return;
    record_->angularMirror = velocity;
    record_->rb->setAngularVelocity(detail::ToBullet(velocity));
    if (glm::dot(velocity, velocity) > 0) record_->rb->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!Live(record_)) return transform().position();
    detail::BulletWorld::Current()->SyncPending();
    const btTransform& pose = record_->rb->getWorldTransform();
    return detail::FromBullet(pose * -record_->centerOfMass);
}

Quaternion Rigidbody::rotation() const {
    if (!Live(record_)) return transform().rotation();
    detail::BulletWorld::Current()->SyncPending();
    return detail::FromBullet(record_->rb->getWorldTransform().getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!Live(record_)) return transform().position();
    detail::BulletWorld::Current()->SyncPending();
    return detail::FromBullet(record_->rb->getCenterOfMassPosition());
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Live(record_)) return transform().SetPosition(position);
    record_->hasMovePosition = true;
    record_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!Live(record_)) return transform().SetRotation(rotation);
    record_->hasMoveRotation = true;
    record_->moveRotation = glm::normalize(rotation);
}

// ---- forces ----

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Live(record_) || !record_->dynamic) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 f = detail::ToBullet(force);
    rb.activate(true);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        case ForceMode::Acceleration: rb.applyCentralForce(f / rb.getInvMass()); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f / rb.getInvMass()); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Live(record_) || !record_->dynamic) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 f = detail::ToBullet(force);
    const btVector3 arm = detail::ToBullet(position) - rb.getCenterOfMassPosition();
    rb.activate(true);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        case ForceMode::Acceleration: rb.applyForce(f / rb.getInvMass(), arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f / rb.getInvMass(), arm); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Live(record_) || !record_->dynamic) return;
    btRigidBody& rb = *record_->rb;
    const btVector3 t = detail::ToBullet(torque);
    rb.activate(true);
    // Acceleration and velocity change ignore the body's inertia: turn them into torques for it.
    const btMatrix3x3& inverseInertia = rb.getInvInertiaTensorWorld();
    const bool invertible = std::abs(inverseInertia.determinant()) > 1e-12f;
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            if (invertible) rb.applyTorque(inverseInertia.inverse() * t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Live(record_) || !record_->dynamic) return;
    const Vector3 centre = worldCenterOfMass();
    // Distance to the nearest point of the body's colliders, so big bodies are not measured from their middle.
    float distance = Distance(position, centre);
    for (const auto* riders : {&record_->members, &record_->followers})
        for (const detail::BulletCollider* member : *riders)
            distance = std::min(distance, Distance(position, member->collider.ClosestPoint(position)));
    if (radius > 0 && distance >= radius) return;
    const float share = radius > 0 ? 1 - distance / radius : 1;
    Vector3 away = centre - (position - Vector3(0, upwardsModifier, 0));
    if (glm::dot(away, away) < 1e-12f) away = Vectors::up;
    AddForce(Normalized(away) * (force * share), mode);
}

void Rigidbody::Sleep() {
    if (Live(record_) && record_->dynamic) record_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Live(record_)) record_->rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return Live(record_) && record_->dynamic && !record_->rb->isActive(); }

} // namespace Platform

#include "Platform/FirstPerson/EjectedShell.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/ObjectPool.h"
#include "Platform/Physics/Rigidbody.h"

namespace Platform {

SNIPER_COMPONENT(EjectedShell);

namespace {
constexpr const char* putBackCall = "PutBackShell";
} // namespace

void EjectedShell::Bind(Binder& binder) {
    binder("lifetime", lifetime)("rotateUp", rotateUp)("rotateSide", rotateSide)("gravity", gravity);
}

void EjectedShell::Eject(const Vector3& velocity) {
    spin_ = (transform().right() * rotateUp + transform().up() * rotateSide) * (2 * Mathf::PI);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(spin_);
    }
    velocity_ = velocity;
    ejected_ = true;
    CancelInvoke(putBackCall);
    Invoke(putBackCall, lifetime, [this] { PutBack(); });
}

void EjectedShell::Update() {
    if (!ejected_ || GetComponent<Rigidbody>()) return;
    const float dt = Time::deltaTime();
    velocity_.y -= gravity * dt;
    transform().SetPosition(transform().position() + velocity_ * dt);
    const float turn = glm::length(spin_) * dt;
    if (turn > 0)
        transform().SetRotation(Quaternions::AngleAxis(turn * Mathf::Rad2Deg, spin_) * transform().rotation());
}

void EjectedShell::OnDisable() {
    // Put back (or switched off) early: the next Eject starts afresh.
    ejected_ = false;
}

void EjectedShell::PutBack() {
    ejected_ = false;
    ObjectPool* pool = ObjectPool::Current();
    if (!pool || !pool->Return(&gameObject())) Destroy(&gameObject());
}

} // namespace Platform

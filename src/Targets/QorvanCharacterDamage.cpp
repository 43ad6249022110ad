#include "Targets/QorvanCharacterDamage.h"

#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"

SNIPER_COMPONENT(QorvanCharacterDamage);

namespace {
/// How long a body stays before its object goes.
constexpr double bodySeconds = 5;
} // namespace

void QorvanCharacterDamage::Bind(Platform::Binder& binder) {
    binder("OnDie", OnDie)("hitHeadShot", hitHeadShot)("hitPoints", hitPoints);
    binder.Operation("ApplyDamage", this, &QorvanCharacterDamage::ApplyDamageCall)
        .Operation("isHeadshot", this, &QorvanCharacterDamage::isHeadshot);
}

void QorvanCharacterDamage::Awake() {
    std::vector<Platform::CapsuleCollider*> capsules = gameObject().GetComponents<Platform::CapsuleCollider>();
    if (capsules.size() > 1) headCollider = capsules[1];
}

void QorvanCharacterDamage::ApplyDamage(float damage, const Platform::Vector3&, const Platform::Vector3&,
                                        Platform::Transform*, bool, bool, Platform::Rigidbody*, float) {
    if (hitPoints <= 0) return;  // already dead
    if (hitPoints - damage > 0) {
        hitPoints -= damage;
        return;
    }
    hitPoints = 0;
    const Platform::Value self = gameObject().Id();
    OnDie.Invoke(std::span<const Platform::Value>(&self, 1));
    Platform::Destroy(&gameObject(), bodySeconds);
}

void QorvanCharacterDamage::ApplyDamageCall(float damage) {
    ApplyDamage(damage, Platform::Vectors::zero, Platform::Vectors::zero, nullptr, true, false, nullptr, 0);
}

bool QorvanCharacterDamage::isHeadshot(Platform::Collider* hitCollider) {
    if (!hitCollider || !hitCollider->gameObject().CompareTag("Head")) return false;
    hitHeadShot = true;
    return true;
}

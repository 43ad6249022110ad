#include "Targets/QorvanCharacterDamage.h"

#include <vector>

#include "Menus/Session/Statistics.h"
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

void QorvanCharacterDamage::ApplyDamage(float damage, const Platform::Vector3&, const Platform::Vector3& attackerPos,
                                        Platform::Transform* attacker, bool isPlayer, bool isExplosion, Platform::Rigidbody*, float) {
    if (hitPoints <= 0) return;  // already dead
    // The player's record: a shot (not a script's call, which names no attacker) that struck.
    const bool playerShot = isPlayer && attacker;
    if (playerShot && !isExplosion) Statistics::TargetHit(hitHeadShot);
    if (hitPoints - damage > 0) {
        hitPoints -= damage;
        return;
    }
    hitPoints = 0;
    if (playerShot) Statistics::TargetKilled(gameObject(), Platform::Distance(transform().position(), attackerPos));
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

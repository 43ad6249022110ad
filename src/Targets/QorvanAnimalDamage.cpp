#include "Targets/QorvanAnimalDamage.h"

#include <vector>

#include "Menus/Session/Statistics.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Targets/CommonAnimalBehaviour.h"

using Platform::GameObject;

SNIPER_COMPONENT(QorvanAnimalDamage);

namespace {
/// How long a carcass stays before its object goes.
constexpr double carcassSeconds = 5;
} // namespace

void QorvanAnimalDamage::Bind(Platform::Binder& binder) {
    binder("OnDie", OnDie)("hitHeadShot", hitHeadShot)("hitPoints", hitPoints);
    binder.Operation("ApplyDamage", this, &QorvanAnimalDamage::ApplyDamageCall)
        .Operation("isHeadshot", this, &QorvanAnimalDamage::isHeadshot);
}

void QorvanAnimalDamage::Start() {
    std::vector<Platform::CapsuleCollider*> capsules = gameObject().GetComponents<Platform::CapsuleCollider>();
    if (capsules.size() > 1) headCollider = capsules[1];
    TakeMaxHitPoints();
}

// A negative maximum means not yet taken, so whichever of Start and the first hit comes first
// fixes it.
void QorvanAnimalDamage::TakeMaxHitPoints() {
    if (maxHitPoints < 0) maxHitPoints = hitPoints;
}

void QorvanAnimalDamage::ApplyDamage(float damage, const Platform::Vector3&, const Platform::Vector3& attackerPos,
                                     Platform::Transform* attacker, bool isPlayer, bool isExplosion, Platform::Rigidbody*, float) {
    if (hitPoints <= 0) return;  // already dead
    // The player's record: a shot (not a script's call, which names no attacker) that struck.
    const bool playerShot = isPlayer && attacker;
    if (playerShot && !isExplosion) Statistics::TargetHit(hitHeadShot);
    TakeMaxHitPoints();
    if (hitPoints - damage > 0) {
        hitPoints -= damage;
        ShowHealth(maxHitPoints > 0 ? hitPoints / maxHitPoints : 0, false);
        return;
    }
    hitPoints = 0;
    ShowHealth(0, true);
    if (playerShot) Statistics::TargetKilled(gameObject(), Platform::Distance(transform().position(), attackerPos));
    Die();
}

void QorvanAnimalDamage::ApplyDamageCall(float damage) {
    ApplyDamage(damage, Platform::Vectors::zero, Platform::Vectors::zero, nullptr, true, false, nullptr, 0);
}

bool QorvanAnimalDamage::isHeadshot(Platform::Collider* hitCollider) {
    if (!hitCollider || !hitCollider->gameObject().CompareTag("Head")) return false;
    hitHeadShot = true;
    return true;
}

void QorvanAnimalDamage::ShowHealth(float share, bool dead) const {
    for (CommonAnimalBehaviour* behaviour : gameObject().GetComponents<CommonAnimalBehaviour>()) {
        GameObject* fill = behaviour->HealthBarFill();
        if (!fill) continue;
        fill->transform().SetLocalScale({share, 1, 1});
        if (!dead) continue;
        fill->SetActive(false);
        if (GameObject* bar = fill->ParentObject()) bar->SetActive(false);
    }
}

void QorvanAnimalDamage::Die() {
    // Later shots pass through the carcass.
    for (Platform::Collider* collider : gameObject().GetComponentsInChildren<Platform::Collider>(true))
        collider->SetEnabled(false);
    const Platform::Value self = gameObject().Id();
    // Listeners run with the colliders already off and the object still present, as its removal
    // waits carcassSeconds.
    OnDie.Invoke(std::span<const Platform::Value>(&self, 1));
    Platform::Destroy(&gameObject(), carcassSeconds);
}

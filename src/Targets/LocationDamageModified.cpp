#include "Targets/LocationDamageModified.h"

#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Physics.h"

SNIPER_COMPONENT(LocationDamageModified);

void LocationDamageModified::Bind(Platform::Binder& binder) {
    binder("AIComponent", AIComponent)("isHeadShot", isHeadShot);
    binder.Operation("ApplyDamage", this, &LocationDamageModified::ApplyDamageCall);
}

void LocationDamageModified::OnEnable() { myTransform = &transform(); }

bool LocationDamageModified::BrainEnabled() const {
    const AI* brain = AIComponent.Get();
    return brain && brain->enabled();
}

void LocationDamageModified::ApplyDamage(float damage, const Platform::Vector3& attackDir,
                                         const Platform::Vector3& attackerPos, Platform::Transform* attacker,
                                         bool isPlayer, bool isExplosion) {
    AI* brain = AIComponent.Get();
    Platform::CharacterDamage* hitPoints = brain ? brain->npcDamage.Get() : nullptr;
    if (!hitPoints) {
        Platform::Log::Write(missingBrainMessage);
        return;
    }
    hitPoints->ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion);
    if (isPlayer) SoundManager::PlayFX(isHeadShot ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
}

void LocationDamageModified::ApplyDamageCall(float damage) {
    ApplyDamage(damage, Platform::Vectors::zero, Platform::Vectors::zero, nullptr, true, false);
}

void LocationDamageModified::OnCollisionEnter(const Platform::Collision& collision) {
    if (!BrainEnabled() || !collision.collider) return;
    auto* other = collision.collider->gameObject().GetComponent<LocationDamageModified>();
    if (!other || other->BrainEnabled() || !other->AIComponent) return;
    // A fallen body no longer pushes the living about.
    Platform::Collider* mine = collision.thisCollider ? collision.thisCollider : GetComponent<Platform::Collider>();
    if (mine) Platform::Physics::IgnoreCollision(*collision.collider, *mine);
}

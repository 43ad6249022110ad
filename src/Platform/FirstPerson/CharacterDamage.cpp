#include "Platform/FirstPerson/CharacterDamage.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

SNIPER_COMPONENT(CharacterDamage);

void CharacterDamage::Bind(Binder& binder) {
    binder("hitPoints", hitPoints)("OnDie", OnDie);
    binder.Operation("ApplyDamage", this, &CharacterDamage::ApplyDamageCall).Operation("Die", this, &CharacterDamage::Die);
}

void CharacterDamage::ApplyDamage(float damage, const Vector3&, const Vector3&, Transform*, bool, bool) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints <= 0) Die();
}

void CharacterDamage::ApplyDamageCall(float damage) { ApplyDamage(damage, Vectors::zero, Vectors::zero, nullptr, true, false); }

void CharacterDamage::Die() {
    if (dead_) return;
    dead_ = true;
    hitPoints = 0;
    const Value self = gameObject().Id();
    OnDie.Invoke(std::span<const Value>(&self, 1));
    OnCharacterDeath.Raise(&gameObject());
}

} // namespace Platform

#include "Platform/FirstPerson/CharacterDamage.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/FirstPerson/NpcBrain.h"

namespace Platform {

SNIPER_COMPONENT(CharacterDamage);

void CharacterDamage::Bind(Binder& binder) {
    binder("hitPoints", hitPoints)("OnDie", OnDie)("AIComponent", AIComponent);
    binder.Operation("ApplyDamage", this, &CharacterDamage::ApplyDamageCall).Operation("Die", this, &CharacterDamage::Die);
}

NpcBrain* CharacterDamage::Brain() {
    if (!AIComponent && !brainLookedFor_) {
        brainLookedFor_ = true;
        for (Component* component : gameObject().GetComponents<Component>())
            if (dynamic_cast<NpcBrain*>(component)) AIComponent = component;
    }
    return dynamic_cast<NpcBrain*>(AIComponent.Get());
}

void CharacterDamage::ApplyDamage(float damage, const Vector3&, const Vector3&, Transform* attacker, bool isPlayer,
                                  bool) {
    if (dead_) return;
    hitPoints -= damage;
    if (hitPoints <= 0) {
        Die();
        return;
    }
    if (NpcBrain* brain = Brain()) brain->Hurt(attacker, isPlayer);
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

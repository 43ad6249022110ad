#include "Platform/FirstPerson/BreakableObject.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

SNIPER_COMPONENT(BreakableObject);

void BreakableObject::Bind(Binder& binder) {
    binder("hitPoints", hitPoints)("brokenTemplate", brokenTemplate)("brokenLifetime", brokenLifetime)(
        "OnBreak", OnBreak);
    binder.Operation("ApplyDamage", this, &BreakableObject::ApplyDamage);
}

void BreakableObject::ApplyDamage(float damage) {
    if (broken_) return;
    hitPoints -= damage;
    if (hitPoints <= 0) Break();
}

void BreakableObject::Break() {
    broken_ = true;
    if (const GameObject* original = brokenTemplate.Get()) {
        GameObject* pieces = Instantiate(*original, transform().position(), transform().rotation());
        pieces->SetActive(true);  // a template kept inactive gives an inactive copy
        Destroy(pieces, std::max(0.0f, brokenLifetime));
    }
    const Value self = gameObject().Id();
    OnBreak.Invoke(std::span<const Value>(&self, 1));
    Destroy(&gameObject());
}

} // namespace Platform

#include "Targets/BreakableWithPerson.h"

SNIPER_COMPONENT(BreakableWithPerson);

void BreakableWithPerson::Bind(Platform::Binder& binder) {
    BreakableObject::Bind(binder);
    binder("enemy", enemy);
}

void BreakableWithPerson::ApplyDamage(float damage) {
    OnEnemyHit.Raise(enemy.Get(), false, true, Platform::Vectors::zero, Platform::Vectors::zero);
    BreakableObject::ApplyDamage(damage);
}

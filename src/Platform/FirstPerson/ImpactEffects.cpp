#include "Platform/FirstPerson/ImpactEffects.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"

namespace Platform {

SNIPER_COMPONENT(ImpactEffects);

void ImpactRecord::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("kind", kind)("position", position)("normal", normal)("distance", distance)("flesh", flesh)("time", time)(
        "object", object)("surface", surface);
}

void ImpactEffects::Bind(Binder& binder) {
    binder("impactTemplate", impactTemplate)("fleshImpactTemplate", fleshImpactTemplate)(
        "bulletMarkTemplate", bulletMarkTemplate)("tracerTemplate", tracerTemplate)(
        "explosionTemplate", explosionTemplate)("impactLifetime", impactLifetime)(
        "bulletMarkLifetime", bulletMarkLifetime)("tracerLifetime", tracerLifetime)(
        "explosionLifetime", explosionLifetime)("scorchSize", scorchSize)("scorchReach", scorchReach)(
        "scorchLifetime", scorchLifetime)("maxRecords", maxRecords, Range{0, 10000})("effects", effects);
}

void ImpactEffects::ImpactEffect(Collider* collider, const Vector3& point, bool, bool, const Vector3& normal) {
    const bool flesh = collider && (collider->CompareTag("Flesh") || collider->CompareTag("Head"));
    const GameObject* original = flesh && fleshImpactTemplate ? fleshImpactTemplate.Get() : impactTemplate.Get();
    Show(ImpactKind::Impact, point, normal, original, impactLifetime).flesh = flesh;
}

void ImpactEffects::BulletMark(const RaycastHit& hit, bool melee) {
    if (melee) return;
    if (const Collider* collider = hit.collider.Get(); collider && collider->isTrigger()) return;
    Show(ImpactKind::BulletMark, hit.point, hit.normal, bulletMarkTemplate.Get(), bulletMarkLifetime).surface =
        hit.gameObject();
}

void ImpactEffects::ReleaseMarksOn(const GameObject& object) {
    std::erase_if(effects, [&object](const ImpactRecord& record) {
        const GameObject* surface = record.surface.Get();
        if (record.kind != ImpactKind::BulletMark || !surface) return false;
        if (surface != &object && !surface->transform().IsChildOf(object.transform())) return false;
        if (GameObject* made = record.object.Get()) Destroy(made);
        return true;
    });
}

void ImpactEffects::Tracer(const Vector3& direction, const Vector3& start, float distance, float, bool) {
    Show(ImpactKind::Tracer, start, Normalized(direction), tracerTemplate.Get(), tracerLifetime).distance = distance;
}

void ImpactEffects::Explosion(const Vector3& position) {
    Show(ImpactKind::Explosion, position, Vectors::up, explosionTemplate.Get(), explosionLifetime);
    RaycastHit ground;
    if (Physics::Raycast(position, -Vectors::up, ground, scorchReach, Physics::DefaultRaycastLayers,
                         QueryTrigger::Ignore))
        Show(ImpactKind::Scorch, ground.point, ground.normal, nullptr, scorchLifetime);
}

int ImpactEffects::CountOf(ImpactKind kind) const {
    return static_cast<int>(
        std::count_if(effects.begin(), effects.end(), [kind](const ImpactRecord& r) { return r.kind == kind; }));
}

bool ImpactEffects::MarksShown() const { return isActiveAndEnabled(); }

void ImpactEffects::CollectMarks(double now, std::vector<SurfaceMark>& marks) const {
    for (const ImpactRecord& record : effects) {
        if (record.kind == ImpactKind::BulletMark && now - record.time <= bulletMarkLifetime)
            marks.push_back({record.position, record.normal});
        else if (record.kind == ImpactKind::Scorch && now - record.time <= scorchLifetime)
            marks.push_back({record.position, record.normal, scorchSize});
    }
}

ImpactRecord& ImpactEffects::Show(ImpactKind kind, const Vector3& position, const Vector3& normal,
                                  const GameObject* original, float lifetime) {
    const std::size_t keep = static_cast<std::size_t>(std::max(1, maxRecords));
    if (effects.size() >= keep)  // drop the oldest, leaving room for this one
        effects.erase(effects.begin(), effects.begin() + static_cast<long>(effects.size() - keep + 1));
    ImpactRecord& record = effects.emplace_back();
    record.kind = kind;
    record.position = position;
    record.normal = normal;
    record.time = Time::time();
    if (original) {
        GameObject* made = Instantiate(*original, position, Quaternions::LookRotation(normal));
        made->SetActive(true);  // a template kept inactive gives an inactive copy
        Destroy(made, std::max(0.0f, lifetime));
        record.object = made;
    }
    return record;
}

} // namespace Platform

#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Render/SurfaceMarks.h"

namespace Platform {

class Collider;
struct RaycastHit;

/// The kinds of effect the kit shows where shots land.
enum class ImpactKind { Impact, BulletMark, Tracer, Explosion, Scorch };

/// One effect shown: what, where, and the object made for it (empty without a template, and once
/// its lifetime is over).
struct ImpactRecord {
    ImpactKind kind = ImpactKind::Impact;
    Vector3 position{0, 0, 0};
    /// Surface normal (impacts, marks); the way it points (tracers); up (explosions).
    Vector3 normal{0, 1, 0};
    /// A tracer's length; 0 for the other kinds.
    float distance = 0;
    /// The impact struck flesh (a collider tagged "Flesh" or "Head").
    bool flesh = false;
    /// Game time it was shown.
    double time = 0;
    Ref<GameObject> object;
    /// The object a bullet mark was drawn on; empty for the other kinds.
    Ref<GameObject> surface;

    void Bind(FieldVisitor& visitor);
};

/// Shows the effects of shots and blasts. Each call is written down in `effects` (the newest last,
/// at most maxRecords kept) for tests and the renderer, and, when the kind's template is set, a copy
/// of the template is placed there (turned to face along the normal) and destroyed after the kind's
/// lifetime in game seconds. The bullet marks are drawn on their surfaces for bulletMarkLifetime.
class ImpactEffects final : public Component, public SurfaceMarks {
public:
    Ref<GameObject> impactTemplate;
    /// Used for impacts on flesh; impactTemplate when empty.
    Ref<GameObject> fleshImpactTemplate;
    Ref<GameObject> bulletMarkTemplate;
    Ref<GameObject> tracerTemplate;
    Ref<GameObject> explosionTemplate;
    float impactLifetime = 1;
    float bulletMarkLifetime = 10;
    float tracerLifetime = 0.2f;
    float explosionLifetime = 5;
    /// A blast leaves a scorch this wide on the ground up to scorchReach below it, for scorchLifetime.
    float scorchSize = 3;
    float scorchReach = 3;
    float scorchLifetime = 30;
    int maxRecords = 64;
    std::vector<ImpactRecord> effects;

    void Bind(Binder& binder) override;

    /// A puff (or blood on flesh) where a shot or blow struck collider at point, facing along normal.
    /// npcAttack and melee tell who struck and how; this kit shows them the same.
    void ImpactEffect(Collider* collider, const Vector3& point, bool npcAttack, bool melee, const Vector3& normal);
    /// A bullet hole at a ray hit (none for melee blows, nor on triggers).
    void BulletMark(const RaycastHit& hit, bool melee);
    /// A tracer from start along direction for distance units (swimDistance under water; this game has
    /// no water, so it is not used).
    void Tracer(const Vector3& direction, const Vector3& start, float distance, float swimDistance, bool isPlayer);
    /// A blast at position, and its scorch on the ground below when there is ground near enough.
    void Explosion(const Vector3& position);

    /// Takes back the bullet marks drawn on object or its children (it is about to go): they are no
    /// longer drawn, and their template copies go at once.
    void ReleaseMarksOn(const GameObject& object);

    /// How many effects of the kind are recorded.
    int CountOf(ImpactKind kind) const;

    bool MarksShown() const override;
    void CollectMarks(double now, std::vector<SurfaceMark>& marks) const override;

private:
    ImpactRecord& Show(ImpactKind kind, const Vector3& position, const Vector3& normal, const GameObject* original,
                       float lifetime);
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::ImpactKind, {"Impact", Platform::ImpactKind::Impact},
                  {"BulletMark", Platform::ImpactKind::BulletMark}, {"Tracer", Platform::ImpactKind::Tracer},
                  {"Explosion", Platform::ImpactKind::Explosion}, {"Scorch", Platform::ImpactKind::Scorch});

#include "Platform/FirstPerson/NPCWeapon.h"

#include <glm/geometric.hpp>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"

namespace Platform {

SNIPER_COMPONENT(NPCWeapon);

namespace {
constexpr const char* flashRoutine = "MuzzleFlash";
} // namespace

void NPCWeapon::Bind(Binder& binder) {
    binder("damage", damage)("range", range)("inaccuracy", inaccuracy)("hitMask", hitMask)("muzzle", muzzle)(
        "muzzleFlash", muzzleFlash)("flashTime", flashTime)("fireSnd", fireSnd, AssetKind::Sound)("reloadSnd", reloadSnd, AssetKind::Sound)(
        "fireVolume", fireVolume)("audioSource", audioSource)("impactEffects", impactEffects)("shotsFired", shotsFired, Range::AtLeast(0))(
        "targetHits", targetHits);
    binder.Operation("PlayReloadSound", this, &NPCWeapon::PlayReloadSound);
}

void NPCWeapon::Awake() {
    if (!audioSource) {
        auto* source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->maxDistance = 200;
        audioSource = source;
    }
    if (GameObject* flash = muzzleFlash.Get()) flash->SetActive(false);
}

Vector3 NPCWeapon::Spread(const Vector3& direction) const {
    if (inaccuracy <= 0) return direction;
    // A random axis across the aim, turned by a random share of the cone.
    Vector3 across = glm::cross(direction, Random::onUnitSphere());
    if (glm::dot(across, across) < 1e-8f) return direction;
    across = glm::normalize(across);
    return Quaternions::AngleAxis(Random::Range(0.0f, inaccuracy), across) * direction;
}

void NPCWeapon::Fire(const Vector3& from, const Vector3& aimPoint, Transform* target, Transform* attacker) {
    const Vector3 start = muzzle ? muzzle->position() : from;
    Vector3 toAim = aimPoint - start;
    if (glm::dot(toAim, toAim) < 1e-8f) return;
    const Vector3 direction = Spread(glm::normalize(toAim));
    ++shotsFired;
    if (AudioSource* source = audioSource.Get(); source && !fireSnd.empty()) source->PlayOneShot(fireSnd, fireVolume);
    if (GameObject* flash = muzzleFlash.Get()) {
        flash->SetActive(true);
        StopRoutine(flashRoutine);
        Invoke(flashRoutine, flashTime, [this] {
            if (GameObject* shown = muzzleFlash.Get()) shown->SetActive(false);
        });
    }
    const Transform& self = transform();
    for (const RaycastHit& hit : Physics::RaycastAll(start, direction, range, hitMask, QueryTrigger::Ignore)) {
        Collider* collider = hit.collider.Get();
        if (!collider || collider->transform().IsChildOf(self)) continue;
        if (target && collider->transform().IsChildOf(*target)) ++targetHits;
        Strike(*collider, hit.point, direction, start, attacker);
        if (ImpactEffects* effects = impactEffects.Get()) effects->ImpactEffect(collider, hit.point, true, false, hit.normal);
        return;
    }
}

void NPCWeapon::Strike(Collider& collider, const Vector3& point, const Vector3& direction, const Vector3& from,
                       Transform* attacker) {
    (void)point;
    if (auto* player = collider.GetComponentInParent<PlayerController>()) {
        player->ApplyDamage(damage, attacker, false);
        return;
    }
    if (auto* npc = collider.GetComponentInParent<CharacterDamage>()) npc->ApplyDamage(damage, direction, from, attacker, false, false);
}

void NPCWeapon::PlayReloadSound() {
    if (AudioSource* source = audioSource.Get(); source && !reloadSnd.empty()) source->PlayOneShot(reloadSnd, fireVolume);
}

} // namespace Platform

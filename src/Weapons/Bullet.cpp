#include "Weapons/Bullet.h"

#include "Menus/Session/PhysicsLayers.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/MeshRenderer.h"
#include "Targets/PersonDamage.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/BodyPartDamage.h"
#include "Weapons/NpcDamageRelay.h"

SNIPER_COMPONENT(Bullet);

using Platform::GameObject;
using Platform::Vector3;

namespace {

/// The object of the first capsule collider among the object's descendants (not the object itself).
GameObject* CapsuleBelow(GameObject& object) {
    Platform::Transform& at = object.transform();
    for (std::size_t i = 0; i < at.childCount(); ++i)
        if (auto* capsule = at.GetChild(i)->gameObject().GetComponentInChildren<Platform::CapsuleCollider>(true))
            return &capsule->gameObject();
    return nullptr;
}

} // namespace

void Bullet::Bind(Platform::Binder& binder) {
    binder("BloodParticles", BloodParticles)("cam", cam)("targetEnemy", targetEnemy)("isDestroyMe", isDestroyMe)
        ("camStopDistance", camStopDistance)("HudCanvas", HudCanvas)("bulletMesh", bulletMesh)
        ("bulletTailObject", bulletTailObject)("damageAmt", damageAmt)("directionArg", directionArg)
        ("playerPos", playerPos)("myTransform", myTransform)("isPlayer", isPlayer)("isExplosion", isExplosion)
        ("isTargetHit", isTargetHit)("target", target)("distance", distance)("isCamSeparated", isCamSeparated)
        ("endPart_Particle", endPart_Particle)("middlePart_Particle", middlePart_Particle)
        ("targetAnimal", targetAnimal)("head", head)("body", body)("impactEffectsComponent", impactEffectsComponent);
    binder.Operation("TravelTowardsEnemy", this, &Bullet::TravelTowardsEnemy)
        .Operation("ActiveTrail", this, &Bullet::ActiveTrail)
        .Operation("DropBulletPart", this, &Bullet::DropBulletPart)
        .Operation("SetTimeScale", this, &Bullet::SetTimeScale);
}

void Bullet::Awake() { instance = this; }

void Bullet::OnEnable() {
    if (revealed_) return;
    revealed_ = true;
    StartRoutine(RevealAfterShot(), "RevealAfterShot");
}

Platform::Routine Bullet::RevealAfterShot() {
    co_await Platform::WaitForSeconds(showDelay);
    SetActive(bulletMesh, true);
    SetActive(HudCanvas, false);
}

Vector3 Bullet::FlightEnd(const Vector3& bullet, const Vector3& targetPosition) {
    const Vector3 towards = targetPosition - bullet;
    const float length = glm::length(towards);
    if (length < 1e-6f) return bullet;
    // length / -1.1 takes away ten elevenths, so a target 110 units off gives a flight of 10.
    return bullet + towards / length * (length + length / -1.1f);
}

void Bullet::SetAttributes(Platform::ImpactEffects* impactEffectsComponent_, const Platform::RaycastHit& hit_,
                           float damageAmt_, const Vector3& directionArg_, const Vector3& playerPos_,
                           Platform::Transform* myTransform_, bool isPlayer_, bool isExplosion_) {
    impactEffectsComponent = impactEffectsComponent_;
    hit = hit_;
    damageAmt = damageAmt_;
    directionArg = directionArg_;
    playerPos = playerPos_;
    myTransform = myTransform_;
    isPlayer = isPlayer_;
    isExplosion = isExplosion_;
    Platform::Collider* struck = hit.collider.Get();
    targetEnemy = struck ? &struck->gameObject() : nullptr;
    if (!struck) return;
    const Vector3 end = FlightEnd(transform().position(), struck->transform().position());
    // The callback holds references and tests self, so a tween that ends after the bullet is gone
    // does nothing.
    Platform::Ref<Bullet> self = this;
    Platform::Ref<Platform::Collider> aimed = struck;
    flight_ = Platform::Tweens::Current()
                  .Move(transform(), end, flightSeconds)
                  .SetEase(Platform::Ease::Linear)
                  .OnComplete([self, aimed] {
                      if (self) self->TargetHit(aimed.Get());
                  });
}

void Bullet::FixedUpdate() {
    if (isDestroyMe) return;
    Platform::Transform& self = transform();
    // Looks at the hit point mirrored through the bullet, so its back faces the target: from z 0
    // with the hit at z 10 it looks at z -10.
    if (hit.collider) self.LookAt(2.0f * self.position() - hit.point);
    GameObject* enemy = targetEnemy.Get();
    if (!enemy) return;
    distance = glm::length(self.position() - enemy->transform().position());
    if (!isCamSeparated && distance < camStopDistance) SeparateCamera();
}

void Bullet::SeparateCamera() {
    isCamSeparated = true;
    if (auto* animation = GetComponent<Platform::Animation>()) animation->Stop();
    Platform::Camera* follow = cam.Get();
    if (!follow) return;
    Platform::Transform& camera = follow->transform();
    // The camera must leave the bullet first, or it would go on moving with it. The 10 units run
    // along world z, whichever way the bullet faces.
    camera.SetParent(nullptr);
    camera.SetPosition(transform().position() + Vector3{0, 0, 10});
    camera.LookAt(hit.point);
}

// A touch is only recorded, not treated as a strike; OnDestroy uses it when no tween got to
// finish.
void Bullet::OnCollisionEnter(const Platform::Collision& collision) { target = collision.collider; }
void Bullet::OnTriggerEnter(Platform::Collider& other) { target = &other; }

void Bullet::TravelTowardsEnemy() { StartRoutine(TravelRoutine(), "TravelTowardsEnemy"); }

Platform::Routine Bullet::TravelRoutine() {
    co_await Platform::WaitForSeconds(travelDelay);
    // The drift may have landed during the wait: it lasts 4.25 s, so on one clock a call more than
    // 1.75 s into it comes too late.
    if (isTargetHit) co_return;
    // The dash takes over from the slow drift: two tweens on one position would fight each frame.
    flight_.Kill();
    Platform::Ref<Bullet> self = this;
    Platform::Ref<Platform::Collider> aimed = hit.collider;
    dash_ = Platform::Tweens::Current()
        .Move(transform(), hit.point, travelSeconds)
        .SetEase(Platform::Ease::Linear)
        .OnComplete([self, aimed] {
            if (self) self->TargetHit(aimed.Get());
        });
}

void Bullet::ActiveTrail() {
    SetActive(bulletTailObject, true);
    SoundManager::PlayFX(SoundManager::FX::SlowMo);
}

void Bullet::DropBulletPart(int no) { SetActive(no != 0 ? middlePart_Particle : endPart_Particle, true); }

void Bullet::SetTimeScale(float t) { Platform::Time::SetTimeScale(t); }

void Bullet::TargetHit(Platform::Collider* collider) {
    // The flight and the animation's dash can both end in a strike: the first one delivers it.
    if (isTargetHit) return;
    (void)collider;
    ShowBlood();
    isTargetHit = true;
    isDestroyMe = true;
    flight_.Kill();
    dash_.Kill();
    if (auto* body = GetComponent<Platform::Rigidbody>()) body->SetIsKinematic(true);
    SetActive(bulletMesh, false);
    gameObject().SetActive(false);
    SetActive(bulletTailObject, false);

    if (GameObject* struck = targetEnemy.Get()) {
        if (auto* person = struck->GetComponentInParent<NpcDamageRelay>(true)) {
            targetCharacter_npc = dynamic_cast<Platform::Component*>(person);
            person->ApplyDamage(damageAmt, directionArg, playerPos, myTransform.Get(), isPlayer, isExplosion);
        } else if (auto* part = struck->GetComponent<BodyPartDamage>()) {
            // An armed person's body part passes the hit to his brain's hit points.
            part->ApplyDamage(damageAmt, directionArg, playerPos, myTransform.Get(), isPlayer, isExplosion);
        } else if (auto* animal = struck->GetComponentInParent<QorvanAnimalDamage>(true)) {
            StrikeAnimal(*animal, *struck);
        } else if (auto* target = struck->GetComponentInParent<PersonDamage>(true)) {
            target->isHeadshot(hit.collider.Get());
            target->ApplyDamage(damageAmt, directionArg, playerPos, myTransform.Get(), isPlayer, isExplosion, nullptr, 0);
        }
        SoundManager::PlayFX(struck->CompareTag("Head") ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
        RetireCollider(head.Get());
        RetireCollider(body.Get());
        OnBulletCollision_Event.Raise();
        if (QorvanAnimalDamage* animal = targetAnimal.Get())
            for (auto* part : animal->gameObject().GetComponentsInChildren<Platform::Collider>(true)) part->SetEnabled(false);
        if (Platform::ImpactEffects* effects = impactEffectsComponent.Get())
            effects->ImpactEffect(hit.collider.Get(), hit.point, false, false, hit.normal);
    }
    HideOwnMeshes();
}

void Bullet::ShowBlood() {
    GameObject* blood = BloodParticles.Get();
    if (!blood) return;
    // Blood carried by the bullet would vanish with it in the same step: it stays at the wound.
    if (blood->transform().IsChildOf(transform())) {
        blood->transform().SetParent(nullptr, true);
        if (Platform::Collider* struck = hit.collider.Get()) {
            blood->transform().SetPosition(hit.point);
            blood->transform().LookAt(hit.point + hit.normal);
            // On the wound itself: the burst goes down with the body instead of hanging in the air.
            blood->transform().SetParent(&struck->transform(), true);
        }
    }
    blood->SetActive(true);
}

// Finds both the head and the body collider whichever was struck, so TargetHit can retire the
// pair. For a head hit the body is the nearest capsule above; for a body hit the head is the first
// capsule below.
void Bullet::StrikeAnimal(QorvanAnimalDamage& animal, GameObject& struck) {
    targetAnimal = &animal;
    if (struck.CompareTag("Head")) {
        // Marked before ApplyDamage, as a fatal hit raises OnDie from inside it and listeners may
        // read the flag.
        animal.hitHeadShot = true;
        head = &struck;
        // Starts at the parent so that the head's own capsule isn't taken for the body.
        Platform::Transform* headParent = struck.transform().parent();
        if (headParent)
            if (auto* capsule = headParent->gameObject().GetComponentInParent<Platform::CapsuleCollider>(true))
                body = &capsule->gameObject();
    } else {
        head = CapsuleBelow(struck);
        body = &struck;
    }
    animal.ApplyDamage(damageAmt, directionArg, playerPos, myTransform.Get(), isPlayer, isExplosion, nullptr, 0);
}

void Bullet::RetireCollider(GameObject* part) {
    if (!part) return;
    part->SetLayer(PhysicsLayer::Scenery);
    for (auto* capsule : part->GetComponents<Platform::CapsuleCollider>()) capsule->SetEnabled(false);
}

void Bullet::HideOwnMeshes() {
    if (auto* renderer = GetComponent<Platform::MeshRenderer>()) renderer->SetEnabled(false);
    for (auto* renderer : gameObject().GetComponentsInChildren<Platform::MeshRenderer>(true)) {
        GameObject& owner = renderer->gameObject();
        // The search also returns the bullet's own renderer; without this test the bullet object
        // would be destroyed as well.
        if (&owner != &gameObject()) Platform::Destroy(&owner, meshLifetimeAfterStrike);
    }
}

void Bullet::OnDestroy() {
    // Last chance for the held damage: without a strike or a touch it is dropped.
    if (!isTargetHit && target) TargetHit(target.Get());
    OnBulletDestroy_Event.Raise();
    // A newer bullet may have registered itself in Awake, and its entry must stay.
    if (instance == this) instance = nullptr;
}

#include "Weapons/WeaponBehavior.h"

// The weapon: firing (the fire clock, the shot, rays, melee, projectiles) and hit resolution by layer.

#include <algorithm>
#include <cmath>

#include "Menus/Session/PhysicsLayers.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Session/Statistics.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/DamageableProp.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Camera.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/AnimalTraits.h"
#include "Targets/BodyPartDamage.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/PersonDamage.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Weapons/NpcDamageRelay.h"
#include "Weapons/ShootableTire.h"
#include "Weapons/SmoothMouseLook.h"
#include "Weapons/detail/WeaponBehaviorShared.h"

using namespace Platform;
using namespace WeaponBehaviorDetail;

// ---------------------------------------------------------------------------------------------
// Firing

void WeaponBehavior::FiringFrame(const Inputs& in) {
    const float now = Now();
    if (in.fireHold) {
        if (!meleeActive) {
            if (fireOnRelease) {
                Pull();
            } else if (semiAuto) {
                Fire();
                semiState = true;  // the press is used up, shot or not
            } else if (burstFire) {
                if (!fireHeldLast_ && !burstState) {
                    burstState = true;
                    burstShotsFired = 0;
                }
            } else {
                Fire();
            }
        }
    } else {
        if (pullState) ReleasePull();
        semiState = false;
        cantFireState = true;
        if (now - oldTimeChecked >= 2 || oldTimeChecked == 0) {
            oldTime = AudioClock();
            oldTimeChecked = now;
        }
    }
    if (burstState) {
        const bool drawing = now <= startTime + readyTimeAmt;
        if (!canShoot || Reloading() || Switching() || SprintFraction(0.35f) || drawing) {
            burstState = false;
            burstShotsFired = 0;
        } else if (burstShotsFired < burstShots) {
            Fire();
        } else {
            burstState = false;
        }
    }
    if (shooting && now > shootStartTime + 0.2f) shooting = false;
    if (now > shootStartTime + fireRate + 0.2f) bulletsJustFired = 0;
}

bool WeaponBehavior::OutOfAmmunition() const { return doReload ? bulletsLeft <= 0 : ammo <= 0; }

void WeaponBehavior::Pull() {
    const float now = Now();
    if (!pullState) {
        if (now < releaseEndTime_ || !canShoot || Switching() || OutOfAmmunition() || Reloading()) return;
        pullState = true;
        pullStartTime = now;
        fireHoldTimer = 0;
        const bool throwing = weaponList && weaponList->offhandThrowActive;
        if (Animation* mesh = MeshAnimation(); mesh && mesh->GetState("Pull")) {
            mesh->GetState("Pull")->layer = 1;
            PlayMesh("Pull", PullAnimSpeed * (throwing ? 1.25f : 1.0f), 0.2f, true);
        }
        PlayCamera("CameraSwitch", 1, 0.35f);
        if (otherfx && !pullSnd.empty()) otherfx->PlayOneShot(pullSnd, 1);
    }
    fireHoldTimer = std::min(fireHoldTimer + Time::deltaTime(), maxHoldTime);
    fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 1;
}

void WeaponBehavior::ReleasePull() {
    const bool charged = Now() - pullStartTime >= pullTime;
    pullState = false;
    if (!charged) {  // let go too soon: the pull is dropped
        CancelWeaponPull();
        return;
    }
    releaseFireState = true;
    Fire();
    releaseFireState = false;
    releaseEndTime_ = Now() + releaseTime;
    fireHoldTimer = 0;
    fireHoldMult = 0;
}

void WeaponBehavior::MeleeFrame(const Inputs& in) {
    const bool wanted = in.meleePress || (in.fireHold && !fireHeldLast_ && meleeIfNoAmmo && OutOfAmmunition());
    if (!wanted || meleeActive) return;
    const SmoothMouseLook* look = MouseLookComponent.Get();
    if (!allowDownwardMelee && look && look->inputY < -70) return;
    const float now = Now();
    if (now <= shootStartTime + fireRate || now <= lastMeleeTime + meleeAttackTime) return;
    lastMeleeTime = now;
    meleeActive = true;
    offhandMeleeAttack = true;
    StopReload();
    EndCameraMotions();
    Fire();
    if (!IsRunning(fireRoutine)) {  // the gate refused the blow
        meleeActive = false;
        offhandMeleeAttack = false;
    }
}

void WeaponBehavior::Fire() {
    const float now = Now();
    if (!meleeActive) {
        if (doReload && bulletsLeft <= 0) return;
        if (!doReload && ammo <= 0) return;
        if (semiAuto && semiState) return;
    }
    if (CameraRotating()) return;
    if (walker && walker->underwater && !meleeActive && meleeSwingDelay <= 0 && !fireableUnderwater) {
        if (cantFireState) {
            if (otherfx && !noammoSnd.empty()) otherfx->PlayOneShot(noammoSnd, 1);
            cantFireState = false;
            waterFireState = true;
        }
        return;
    }
    if (!meleeActive) {
        if (!Stepwise() && ironSights && ironSights->reloading) return;
        if (Stepwise() && Reloading() && !(2 * bulletsToReload <= bulletsLeft && StepWaitOver())) return;
    }
    if (!((canShoot && !Switching()) || releaseFireState || meleeActive)) return;
    if (!releaseFireState && !meleeActive && now <= recoveryTime + recoveryTimeAmt) return;
    if (now <= startTime + readyTimeAmt) return;

    // The fire clock: the audio clock, or game time when the audio clock stands still.
    const double audioNow = AudioClock();
    if (audioNow == oldTime) {
        if (!audioDisabled) {
            lastFireTime = 0;
            nextFireTime = 0;
            audioDisabled = true;
        }
        time = Time::time();
    } else {
        time = audioNow;
        audioDisabled = false;
    }
    if (time < lastFireTime + fireRate * 0.8) return;
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
    if (Time::timeScale() < 1 && now < shootStartTime + fireRate) return;
    if (time <= nextFireTime - schedulingTime) return;

    firePitch = Random::Range(0.96f, 1.0f);
    PlayFireSound();
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (Stepwise()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = forgottenTime;
    }
    StopRoutine(fireRoutine);
    StartRoutine(FireOneShot(), fireRoutine);
    StopReload();
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (!melee) {
        bulletsJustFired += 1;
        if (!ThirdPerson()) MuzzFlash();
        if (spawnShell) StartRoutine(SpawnShell(), shellRoutine);
    }
    if (walker && walker->holdingObject) return;
    shootStartTime = Now();
    shooting = true;
    releaseFireState = false;
}

void WeaponBehavior::PlayFireSound() {
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (melee) {
        if (firePlayer && !meleeSnd.empty()) firePlayer->PlayOneShot(meleeSnd, fireVol);
        silentShots = true;
        return;
    }
    silentShots = initialSilentShots;
    if (fireSnd.empty()) return;
    if (Time::timeScale() == 1) {
        // Two sources take turns so that a shot scheduled ahead does not cut the one still ringing.
        AudioSource* sources[2] = {firePlayer.Get(), aSource2.Get()};
        for (AudioSource* source : sources)
            if (source) source->SetClip(fireSnd);
        AudioSource* chosen = sources[autoSourceToggle_ ? 1 : 0];
        if (!chosen) chosen = sources[0] ? sources[0] : sources[1];
        if (chosen) {
            chosen->volume = fireVol;
            chosen->PlayScheduled(nextFireTime);
        }
        autoSourceToggle_ = !autoSourceToggle_;
    } else if (AudioSource* source = firePlayer.Get()) {
        source->SetClip(fireSnd);
        source->volume = fireVol;
        source->Play();
    }
}

Routine WeaponBehavior::FireOneShot() {
    if (meleeActive && walker && walker->sprinting) co_await WaitForSeconds(0.15);
    onFireOneShot.Raise();
    hitCount = 0;
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (melee) {
        PlayMesh("Melee", meleeAnimSpeed, 0.1f, true);
        PlayCamera("CameraMeleeSwingLeft", 1.6f, 0.1f);
        co_await WaitForSeconds(offhandMeleeAttack ? offhandMeleeDelay : meleeSwingDelay);
    } else {
        if (useWeaponKick) PlayMesh("Fire", fireAnimSpeed, fireAnimFadeSpeed, true);
        if (doReload) {
            bulletsLeft -= 1;
            onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
        } else {
            ammo -= 1;
        }
        if (burstFire) burstShotsFired += 1;
        Statistics::ShotFired();
    }
    const Transform* camera = mainCamTransform.Get();
    if (camera) CastShot(melee);
    if (offhandMeleeAttack) {  // the blow is over
        meleeActive = false;
        offhandMeleeAttack = false;
    }
    // The recoil throws the view up only once the shot has left, so it lands where the scope rested.
    if (!melee && useWeaponKick && !ThirdPerson()) WeaponKick();
}

void WeaponBehavior::CastShot(bool melee) {
    const Transform* camera = mainCamTransform.Get();
    for (int i = 0; i < projectileCount; ++i) {
        direction = SprayDirection();
        const Vector3 camPos = camera->position();
        const Vector3 camForward = camera->forward();
        const GameObject* player = playerObj.Get();
        const Vector3 chest = player ? player->transform().position() + player->transform().up() * 0.8f : camPos;
        if (projectilePoolIndex != 0 || ThirdPerson()) {
            // Where the crosshair rests, seen from the chest: projectiles and the third-person shot use it.
            RaycastHit aimed;
            const Vector3 aimAlong = camForward + direction;
            const Vector3 from = camPos + camForward * Distance(camPos, chest);
            const Vector3 aimPoint =
                Physics::Raycast(from, aimAlong, aimed, range, bulletMask) ? aimed.point : camPos + aimAlong * 20.0f;
            lookDirection = Normalized(aimPoint - chest);
        }
        if (melee) {
            CastMelee();
            if (offhandMeleeAttack) break;
            continue;
        }
        if (projectilePoolIndex != 0) {
            LaunchProjectile();
            continue;
        }
        if (ThirdPerson()) {
            CastRay(chest, lookDirection, lookDirection);
            if (useTracers && impactEffects)
                impactEffects->Tracer(lookDirection, chest + Vectors::up * 0.2f, tracerDistTp, 0, true);
            continue;
        }
        const Vector3 along = Deadzone() ? weaponLookDirection + direction : direction;
        CastRay(camPos, along, weaponLookDirection + direction);
        if (useTracers && impactEffects) {
            const Vector3 start = camPos + camera->right() * tracerOffset.x + camera->up() * tracerOffset.y +
                                  camForward * smokeForward + weaponLookDirection * tracerOffset.z;
            impactEffects->Tracer(weaponLookDirection + direction, start, tracerDist, tracerSwimDist, true);
        }
    }
}

void WeaponBehavior::CastRay(const Vector3& origin, const Vector3& along, const Vector3& directionArg) {
    ShotTrace trace{origin, Normalized(along), false, {}};
    RaycastHit& hit = trace.hit;
    if (!Physics::Raycast(origin, along, hit, range, bulletMask)) {  // the sky: nothing more
        onShotTraced.Raise(trace);
        return;
    }
    trace.struck = true;
    HitObject(hit, directionArg, false);
    const GameObject* struck = hit.gameObject();
    if (struck && struck->CompareTag("Water")) {
        RaycastHit below;
        if (Physics::Raycast(hit.point, direction, below, range, liquidMask)) HitObject(below, directionArg, true);
    }
    onShotTraced.Raise(trace);
}

void WeaponBehavior::CastMelee() {
    const Transform* camera = mainCamTransform.Get();
    const float rangeAmt = offhandMeleeAttack ? offhandMeleeRange : range;
    const Collider* capsule = PlayerCapsule();
    const auto* body = dynamic_cast<const CapsuleCollider*>(capsule);
    const float radius = (body ? body->radius() : 0.5f) * 0.3f;
    const Vector3 along = weaponLookDirection + direction;
    RaycastHit hit;
    const float heightModifier = 1;  // the kit's walker has no stance height: a standing reach
    if (Physics::SphereCast(camera->position(), radius, along, hit, rangeAmt + rangeAmt * heightModifier * 0.5f,
                            bulletMask) ||
        Physics::Raycast(camera->position(), along, hit, rangeAmt, bulletMask))
        HitObject(hit, direction, false);
}

void WeaponBehavior::LaunchProjectile() {
    ObjectPool* pool = ObjectPool::Current();
    const Transform* camera = mainCamTransform.Get();
    if (!pool || !camera) return;
    const float forward = Deadzone() ? 0.5f : projSpawnForward;
    GameObject* projectile =
        pool->Spawn(projectilePoolIndex, camera->position() + camera->forward() * forward, camera->rotation());
    if (!projectile) return;
    if (Collider* own = projectile->GetComponentInChildren<Collider>())
        if (Collider* capsule = PlayerCapsule()) Physics::IgnoreCollision(*own, *capsule);
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>()) {
        body->SetVelocity(Vectors::zero);
        body->SetAngularVelocity(Vectors::zero);
        const float push = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        body->AddForce(direction * push, ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            body->SetMaxAngularVelocity(10);
            body->AddRelativeTorque(Vectors::up * Random::Range(projRotSide, 1.5f * projRotSide) +
                                        Vectors::right * Random::Range(projRotUp, 1.5f * projRotUp),
                                    ForceMode::Impulse);
        }
    }
    fireHoldTimer = 0;
    fireHoldMult = 0;
}

Vector3 WeaponBehavior::SprayDirection() {
    const bool singleSelected = fireModeSelectable && semiAuto;
    float base;
    if (Zoomed() && meleeSwingDelay <= 0) base = shotSpread / (singleSelected ? 5.0f : 3.0f);
    else base = singleSelected ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = base * (walker && walker->crouched ? 0.75f : 1.0f);
    float growth = 1;
    if (useRecoilIncrease)
        growth = bulletsJustFired > shotsBeforeRecoil
                     ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / aimDirRecoilIncrease)
                     : 1.2f;
    const float x = growth * shotSpreadAmt * (1 - 2 * Random::value());
    const float y = growth * shotSpreadAmt * (1 - 2 * Random::value());
    return myTransform ? myTransform->TransformDirection({x, y, 1}) : transform().TransformDirection({x, y, 1});
}

// ---------------------------------------------------------------------------------------------
// Hits

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
    GameObject* struck = hit.gameObject();
    if (!struck) return;
    if (Rigidbody* body = hit.rigidbody(); body && body->useGravity() && !body->isKinematic())
        body->AddForceAtPosition(static_cast<float>(force) * directionArg / (Time::fixedDeltaTime() * 100),
                                 hit.point);
    damageAmt = offhandMeleeAttack && meleeActive ? offhandMeleeDamage : static_cast<float>(damage);

    switch (struck->layer()) {
    case PhysicsLayer::Scenery: HitLayerZero(hit); break;
    case PhysicsLayer::Breakable: HitBreakable(hit); break;
    case PhysicsLayer::NpcBodyPart:
        HitNpcRelays(hit, directionArg);
        if (struck->GetComponent<BodyPartDamage>()) {
            if (BulletTimeEffect.HasHandlers()) isBulletTime = OfferBulletTime(hit, directionArg);
            if (!isBulletTime) HitBodyPart(hit, directionArg);
        }
        break;
    case PhysicsLayer::Animal: HitAnimal(hit, directionArg); break;
    case PhysicsLayer::NpcBodyPartNoBulletTime:
        HitNpcRelays(hit, directionArg);
        if (struck->GetComponent<BodyPartDamage>() && !isBulletTime) HitBodyPart(hit, directionArg);
        break;
    case PhysicsLayer::Person: HitPerson(hit, directionArg); break;
    default: OnFirstShotMissed.Raise(); break;
    }

    if (isSecondCast) return;
    ShowImpact(hit);
}

void WeaponBehavior::ShowImpact(const RaycastHit& hit) {
    ImpactEffects* effects = impactEffects.Get();
    if (!effects) return;
    Collider* collider = hit.collider.Get();
    const GameObject* struck = hit.gameObject();
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (struck && (struck->CompareTag("Flesh") || struck->CompareTag("Head"))) {
        hitCount += 1;
        if (hitCount <= 3) {
            const Vector3 back = mainCamTransform ? mainCamTransform->forward() * 0.2f : Vectors::zero;
            effects->ImpactEffect(collider, hit.point - back, false, melee, hit.normal);
        }
        return;
    }
    effects->ImpactEffect(collider, hit.point, false, melee, hit.normal);
    // A mark stays where it is drawn: none on an animal or a person, who move and fall away from it.
    const bool living = struck && (struck->GetComponentInParent<QorvanAnimalDamage>(true) ||
                                   struck->GetComponentInParent<NpcDamageRelay>(true));
    if (!living && (!collider || !collider->isTrigger())) effects->BulletMark(hit, melee);
}

void WeaponBehavior::StampHit() {
    if (PlayerController* controller = playerController.Get()) controller->StampHitTime();
}

bool WeaponBehavior::OfferBulletTime(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* bullet = bulletSlowMotion ? &bulletSlowMotion->gameObject() : nullptr;
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    return BulletTimeEffect
        .Raise(impactEffects.Get(), this, hit, bullet, damageAmt, directionArg, camPos, myTransform.Get(), true, false)
        .value_or(false);
}

void WeaponBehavior::HitLayerZero(const RaycastHit& hit) {
    GameObject* struck = hit.gameObject();
    if (ShootableTire* tire = struck->GetComponent<ShootableTire>()) {
        tire->HitTire();
        StampHit();
        return;
    }
    const auto props = struck->GetComponents<DamageableProp>();
    for (DamageableProp::Kind kind : {DamageableProp::Kind::FallingFruit, DamageableProp::Kind::Breakable,
                                      DamageableProp::Kind::Explosive, DamageableProp::Kind::Mine}) {
        const auto found = std::find_if(props.begin(), props.end(),
                                        [kind](const DamageableProp* prop) { return prop->PropKind() == kind; });
        if (found == props.end()) continue;
        (*found)->ApplyDamage(damageAmt);
        StampHit();
        break;
    }
    OnFirstShotMissed.Raise();  // only a tyre counts as a hit on this layer
}

void WeaponBehavior::HitBreakable(const RaycastHit& hit) {
    for (DamageableProp* prop : hit.gameObject()->GetComponents<DamageableProp>()) {
        if (prop->PropKind() != DamageableProp::Kind::Breakable) continue;
        prop->ApplyDamage(damageAmt);
        StampHit();
        return;
    }
}

void WeaponBehavior::HitNpcRelays(const RaycastHit& hit, const Vector3& directionArg) {
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    for (NpcDamageRelay* relay : hit.gameObject()->GetComponents<NpcDamageRelay>()) {
        if (!relay->AcceptsHits()) continue;
        relay->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false);
        StampHit();
    }
}

void WeaponBehavior::HitBodyPart(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* struck = hit.gameObject();
    SoundManager::PlayFX(struck->CompareTag("Head") ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    if (BodyPartDamage* part = struck->GetComponent<BodyPartDamage>())
        part->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false);
    StampHit();
    struck->SetTag("Flesh");
}

void WeaponBehavior::HitAnimal(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* struck = hit.gameObject();
    QorvanAnimalDamage* animal = struck->GetComponentInParent<QorvanAnimalDamage>(true);
    if (BulletTimeEffect.HasHandlers()) {
        const std::optional<AnimalTraits> behaviour = AnimalTraits::InParents(*struck);
        if (behaviour && !behaviour->isExploded) isBulletTime = OfferBulletTime(hit, directionArg);
    }
    if (isBulletTime || !animal) return;
    const bool head = animal->isHeadshot(hit.collider.Get());
    SoundManager::PlayFX(head ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    animal->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false, nullptr, 0);
    StampHit();
    struck->SetTag("Flesh");
}

void WeaponBehavior::HitPerson(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* struck = hit.gameObject();
    PersonDamage* person = struck->GetComponentInParent<PersonDamage>(true);
    // The last clean shot on a person rides the bullet in, as on an animal.
    if (person && BulletTimeEffect.HasHandlers()) {
        const CharacterBehaviour* behaviour = struck->GetComponentInParent<CharacterBehaviour>(true);
        if (behaviour && !behaviour->isDead) isBulletTime = OfferBulletTime(hit, directionArg);
    }
    if (isBulletTime || !person) return;
    const bool head = person->isHeadshot(hit.collider.Get());
    SoundManager::PlayFX(head ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    person->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false, nullptr, 0);
    StampHit();
    struck->SetTag("Flesh");
}

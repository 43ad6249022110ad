#include "Targets/ExplosiveObject.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Menus/Session/PhysicsLayers.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/ObjectPool.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/MeshRenderer.h"
#include "Targets/LocationDamageModified.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Targets/Rotate.h"

SNIPER_COMPONENT(ExplosiveObject);

using namespace Platform;

namespace {
constexpr float soundPollSeconds = 0.2f;
constexpr float upwardsModifier = 3;
/// Damage below this is not dealt: the rim of the blast only rattles.
constexpr float leastDamage = 1;
} // namespace

void ExplosiveObject::Bind(Binder& binder) {
    binder("impactEffects", impactEffects)("hitPoints", hitPoints)("explosionDamage", explosionDamage)(
        "damageDelay", damageDelay)("blastForce", blastForce)("radius", radius)("blastMask", blastMask)(
        "obstructionMask", obstructionMask)("objectPoolIndex", objectPoolIndex, Platform::Range::AtLeast(0))("CarEnemy", CarEnemy)(
        "DroneEnemy", DroneEnemy)("detonated", detonated_)("exploded", exploded_)("audioPlayed", audioPlayed)(
        "initialHitPoints", initialHitPoints)("explosionDamageAmt", explosionDamageAmt);
    binder.Operation("ApplyDamage", this, &ExplosiveObject::ApplyDamage)
        .Operation("ResetExplosiveObject", this, &ExplosiveObject::ResetExplosiveObject);
}

void ExplosiveObject::Start() {
    myTransform = &transform();
    initialHitPoints = hitPoints;
    aSource = GetComponent<AudioSource>();
    if (!impactEffects)
        if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
            impactEffects = camera->GetComponentInChildren<ImpactEffects>(true);
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints > 0 || detonated_) return;
    detonated_ = true;
    StartRoutine(Detonate(), "Detonate");
}

Routine ExplosiveObject::Detonate() {
    // No fuse: the blast goes off at once, so a row of fuseless charges chains within one frame.
    if (damageDelay > 0) co_await WaitForSeconds(damageDelay);
    Explode();
}

void ExplosiveObject::Explode() {
    exploded_ = true;
    ShowBlast();
    PlayBlastSound();
    BlastEverythingInReach();
    RaiseKillEvent();
    StartRoutine(DetectDestroyed(), "DetectDestroyed");
}

Vector3 ExplosiveObject::Centre() const { return myTransform ? myTransform->position() : transform().position(); }

void ExplosiveObject::ShowBlast() {
    if (ImpactEffects* effects = impactEffects.Get()) effects->Explosion(Centre());
    MeshRenderer* mesh = GetComponent<MeshRenderer>();
    if (!mesh) return;
    if (CarEnemy) {
        // The wreck stays where it stopped, its wheels and rotors still.
        if (Transform* parent = transform().parent())
            if (PathMover* mover = parent->gameObject().GetComponent<PathMover>()) mover->Pause();
        for (Rotate* spinning : gameObject().GetComponentsInChildren<Rotate>(true)) spinning->StopRotation();
    } else if (!DroneEnemy) {
        mesh->SetEnabled(false);
    }
}

void ExplosiveObject::PlayBlastSound() {
    AudioSource* source = aSource.Get();
    if (!source) return;
    // A blast in bullet time sounds slowed with the world.
    const float scale = Time::timeScale();
    source->pitch = Random::Range(0.75f * scale, scale);
    source->Play();
    audioPlayed = true;
}

void ExplosiveObject::BlastEverythingInReach() {
    const std::vector<Collider*> reached =
        Physics::OverlapSphere(Centre(), radius, blastMask, QueryTrigger::Ignore);
    // Weak handles: a blast that chains within this loop may destroy what was collected.
    std::vector<Ref<Collider>> pending(reached.begin(), reached.end());
    for (const Ref<Collider>& each : pending) {
        Collider* collider = each.Get();
        if (!collider || &collider->gameObject() == &gameObject()) continue;
        BlastCollider(*collider);
    }
    if (objectPoolIndex == 0)
        if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void ExplosiveObject::BlastCollider(Collider& collider) {
    hitCollider = &collider;
    const Vector3 centre = Centre();
    const Vector3 offset = collider.transform().position() - centre;
    const float distance = glm::length(offset);
    Collider* rayHit = &collider;
    if (distance > 1e-4f) {  // a collider centred on the blast cannot be hidden from it
        RaycastHit hit;
        if (!Physics::Raycast(centre, offset / distance, hit, 2 * radius, Physics::DefaultRaycastLayers,
                              QueryTrigger::Ignore))
            return;
        rayHit = hit.collider.Get();
    }
    explosionDamageAmt = explosionDamage * std::clamp(1 - distance / radius, 0.0f, 1.0f);
    if (explosionDamageAmt < leastDamage || rayHit != &collider) return;  // too far, or behind cover

    Log::Write(std::to_string(collider.gameObject().layer()));
    Log::Write(collider.gameObject().name());
    DealDamage(collider, *rayHit);

    hitRigidbody = collider.gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* body = hitRigidbody.Get())
        body->AddExplosionForce(blastForce * body->mass(), centre, radius, upwardsModifier, ForceMode::Impulse);
}

void ExplosiveObject::DealDamage(Collider& collider, Collider& rayHit) {
    GameObject& struck = collider.gameObject();
    const Vector3 centre = Centre();
    switch (struck.layer()) {
    case PhysicsLayer::Scenery: {
        const auto props = struck.GetComponents<DamageableProp>();
        for (Kind kind : {Kind::Breakable, Kind::FallingFruit, Kind::Explosive, Kind::Mine}) {
            const auto found =
                std::find_if(props.begin(), props.end(), [kind](DamageableProp* p) { return p->PropKind() == kind; });
            if (found == props.end()) continue;
            (*found)->ApplyDamage(explosionDamageAmt);
            break;
        }
        break;
    }
    case PhysicsLayer::Player:
        if (PlayerController* player = struck.GetComponentInParent<PlayerController>())
            player->ApplyDamage(explosionDamageAmt, nullptr, false);
        break;
    case PhysicsLayer::NpcBodyPart:
        if (CharacterDamage* npc = struck.GetComponent<CharacterDamage>())
            npc->ApplyDamage(explosionDamageAmt, Vectors::zero, centre, myTransform.Get(), false, true);
        if (LocationDamageModified* part = struck.GetComponent<LocationDamageModified>())
            part->ApplyDamage(explosionDamageAmt, Vectors::zero, centre, myTransform.Get(), false, true);
        break;
    case PhysicsLayer::Animal:
        // A person on the animal layer takes it as a person; an animal by its own hit points.
        if (QorvanCharacterDamage* person = rayHit.gameObject().GetComponentInParent<QorvanCharacterDamage>())
            person->ApplyDamage(explosionDamageAmt, Vectors::zero, centre, myTransform.Get(), false, true, nullptr, 0);
        else if (QorvanAnimalDamage* animal = rayHit.gameObject().GetComponentInParent<QorvanAnimalDamage>())
            animal->ApplyDamage(explosionDamageAmt, Vectors::zero, centre, myTransform.Get(), false, true, nullptr, 0);
        break;
    case PhysicsLayer::Explosive:
        if (ExplosiveObject* other = struck.GetComponent<ExplosiveObject>()) other->ApplyDamage(explosionDamageAmt);
        break;
    case PhysicsLayer::Person:
        if (QorvanCharacterDamage* person = rayHit.gameObject().GetComponentInParent<QorvanCharacterDamage>())
            person->ApplyDamage(explosionDamageAmt, Vectors::zero, centre, myTransform.Get(), false, true, nullptr, 0);
        rayHit.gameObject().SetTag("Flesh");
        break;
    default: break;
    }
}

void ExplosiveObject::RaiseKillEvent() {
    if (CarEnemy) OnDetroyAllVehicles.Raise();
    if (DroneEnemy) OnDroneDestroyed.Raise();
}

Routine ExplosiveObject::DetectDestroyed() {
    while (true) {
        co_await WaitForSeconds(soundPollSeconds);
        const AudioSource* source = aSource.Get();
        if (!source || !audioPlayed || !source->isPlaying()) break;
    }
    ObjectPool* pool = objectPoolIndex != 0 ? ObjectPool::Current() : nullptr;
    if (pool) {
        ResetExplosiveObject();
        if (pool->Return(&gameObject())) co_return;
    }
    ReleaseWhatIsAttached();
    Destroy(&gameObject());
}

void ExplosiveObject::ReleaseWhatIsAttached() {
    if (ImpactEffects* effects = impactEffects.Get()) effects->ReleaseMarksOn(gameObject());
}

void ExplosiveObject::ResetExplosiveObject() {
    detonated_ = false;
    exploded_ = false;
    audioPlayed = false;
    hitPoints = initialHitPoints;
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
}

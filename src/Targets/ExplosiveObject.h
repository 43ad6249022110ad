#pragma once
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/DamageableProp.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"

/// Anything that blows up when shot or caught in another blast: a barrel, a gas tank, a bomb vest,
/// an enemy jeep, a drone. At zero hit points it waits its fuse, shows the explosion, damages what
/// the blast reaches in its radius (falling off with distance; cover stops it), pushes loose
/// bodies, and then goes, or goes back to the object pool. It explodes once until it is reset.
class ExplosiveObject final : public Platform::Component, public Platform::DamageableProp {
public:
    /// An enemy vehicle exploded; a drone exploded. The hub counts each as a kill.
    static inline Platform::Event<> OnDetroyAllVehicles;
    static inline Platform::Event<> OnDroneDestroyed;

    /// Shows the blast; the one under the main camera when left empty.
    Platform::Ref<Platform::ImpactEffects> impactEffects;
    float hitPoints = 100;
    /// Damage at the centre of the blast, falling to nothing at radius.
    float explosionDamage = 200;
    /// The fuse: game seconds between the lethal hit and the blast.
    float damageDelay = 0.2f;
    /// Push per unit of mass of a loose body in the blast.
    float blastForce = 15;
    float radius = 7;
    /// Layers the blast looks for.
    int blastMask = 0;
    /// Kept for the scene; the blast's line of sight stops at any collider.
    int obstructionMask = 0;
    /// 0: destroyed after the blast; otherwise the object pool's index it goes back to.
    int objectPoolIndex = 0;
    bool CarEnemy = false;
    bool DroneEnemy = false;

    Kind PropKind() const override { return Kind::Explosive; }
    void ApplyDamage(float damage) override;
    /// Readies a pooled explosive for its next use: whole again, shown, not detonated.
    void ResetExplosiveObject();

    bool detonated() const { return detonated_; }
    /// The blast has gone off (and dealt its damage) since the last reset.
    bool exploded() const { return exploded_; }
    float lastDamageDealt() const { return explosionDamageAmt; }

    void Start() override;
    void Bind(Platform::Binder& binder) override;

private:
    float initialHitPoints = 100;
    float explosionDamageAmt = 0;
    Platform::Ref<Platform::Transform> myTransform;
    bool detonated_ = false;
    bool exploded_ = false;
    bool audioPlayed = false;
    Platform::Ref<Platform::AudioSource> aSource;
    Platform::Ref<Platform::Collider> hitCollider;
    Platform::Ref<Platform::Rigidbody> hitRigidbody;

    Platform::Routine Detonate();
    Platform::Routine DetectDestroyed();
    void Explode();
    void ShowBlast();
    void PlayBlastSound();
    void BlastEverythingInReach();
    void BlastCollider(Platform::Collider& collider);
    void DealDamage(Platform::Collider& collider, Platform::Collider& rayHit);
    void RaiseKillEvent();
    void ReleaseWhatIsAttached();
    Platform::Vector3 Centre() const;
};

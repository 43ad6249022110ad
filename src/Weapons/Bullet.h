#pragma once
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"

class QorvanAnimalDamage;

/// The slowed-down bullet of bullet time: the hub activates it and hands it the weapon's hit; it
/// flies towards the struck body with its follow camera, lets the camera go when close, and on
/// striking delivers the held-back damage, sound and effects. One per weapon, used at most once.
class Bullet final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> BloodParticles;
    /// Follow camera, a child of the bullet until it separates.
    Platform::Ref<Platform::Camera> cam;
    /// The struck collider's object.
    Platform::Ref<Platform::GameObject> targetEnemy;
    /// Set on striking: the per-step logic stops.
    bool isDestroyMe = false;
    /// Distance to the target at which the follow camera separates.
    float camStopDistance = 0;
    Platform::Ref<Platform::GameObject> HudCanvas;
    Platform::Ref<Platform::GameObject> bulletMesh;
    Platform::Ref<Platform::GameObject> bulletTailObject;
    /// Raised when the bullet strikes.
    Platform::Event<> OnBulletCollision_Event;
    /// Raised when the bullet object is destroyed.
    Platform::Event<> OnBulletDestroy_Event;
    /// The weapon's hit.
    Platform::RaycastHit hit;
    Platform::Ref<Platform::ImpactEffects> impactEffectsComponent;
    float damageAmt = 0;
    Platform::Vector3 directionArg{0, 0, 0};
    Platform::Vector3 playerPos{0, 0, 0};
    Platform::Ref<Platform::Transform> myTransform;
    bool isPlayer = false;
    bool isExplosion = false;
    /// The strike has been delivered.
    bool isTargetHit = false;
    /// Last collider the bullet touched physically.
    Platform::Ref<Platform::Collider> target;
    /// The last bullet created.
    static inline Bullet* instance = nullptr;
    /// To targetEnemy, refreshed every physics step.
    float distance = 0;
    bool isCamSeparated = false;
    Platform::Ref<Platform::GameObject> endPart_Particle;
    Platform::Ref<Platform::GameObject> middlePart_Particle;
    /// The person struck, when one was.
    Platform::Ref<Platform::Component> targetCharacter_npc;
    Platform::Ref<QorvanAnimalDamage> targetAnimal;
    /// The struck animal's head and body collider objects.
    Platform::Ref<Platform::GameObject> head;
    Platform::Ref<Platform::GameObject> body;

    static constexpr double showDelay = 0.2;
    static constexpr float flightSeconds = 4.25f;
    static constexpr double travelDelay = 2.5;
    static constexpr float travelSeconds = 1;
    static constexpr double meshLifetimeAfterStrike = 3;

    /// Takes the weapon's hit and starts the flight.
    void SetAttributes(Platform::ImpactEffects* impactEffectsComponent_, const Platform::RaycastHit& hit_,
                       float damageAmt_, const Platform::Vector3& directionArg_, const Platform::Vector3& playerPos_,
                       Platform::Transform* myTransform_, bool isPlayer_, bool isExplosion_);
    /// Delivers the strike, once.
    void TargetHit(Platform::Collider* collider);
    /// For the bullet's animation: after 2.5 s, straight to the hit point in 1 s, then the strike.
    void TravelTowardsEnemy();
    /// For the bullet's animation: shows the trail and plays the slow-motion sound.
    void ActiveTrail();
    /// For the bullet's animation: the middle part's effect for no != 0, else the end part's.
    void DropBulletPart(int no);
    /// For the bullet's animation.
    void SetTimeScale(float t);

    /// Where the flight ends: D / 11 of the way from the bullet towards the target.
    static Platform::Vector3 FlightEnd(const Platform::Vector3& bullet, const Platform::Vector3& target);

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnDestroy() override;

private:
    Platform::Routine RevealAfterShot();
    Platform::Routine TravelRoutine();
    void SeparateCamera();
    void ShowBlood();
    void StrikeAnimal(QorvanAnimalDamage& animal, Platform::GameObject& struck);
    static void RetireCollider(Platform::GameObject* part);
    void HideOwnMeshes();

    bool revealed_ = false;
    Platform::Tween flight_;
    Platform::Tween dash_;
};

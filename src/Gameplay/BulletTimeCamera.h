#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/Physics/Physics.h"

class GamePlayManager;
class WeaponBehavior;

/// The hub's answer to the weapon's bullet-time request: decides whether the shot qualifies (the
/// level's last target, far enough, lethal, a headshot where one is needed), freezes the level,
/// lets the weapon's bullet fly with the hit, sets a death camera in front of the target, and runs
/// the slowed, shaken finale once the bullet is about to strike.
class BulletTimeCamera {
public:
    explicit BulletTimeCamera(GamePlayManager& hub) : hub_(hub) {}

    static constexpr float minimumSquaredDistance = 400;
    static constexpr float finaleDistance = 3;
    static constexpr float finaleTimeScale = 0.08f;
    static constexpr float physicsStepPerTimeScale = 0.08f;
    static constexpr float cameraTurnDegrees = 75;
    static constexpr float cameraTurnSeconds = 4;
    static constexpr double slowSeconds = 1;
    static constexpr double shakenSeconds = 1.5;
    static constexpr double muzzleFlashSeconds = 0.4;

    /// The handler of WeaponBehavior::BulletTimeEffect: true when bullet time starts.
    bool Request(Platform::ImpactEffects* impactEffectsComponent, WeaponBehavior* weaponBehaviour,
                 const Platform::RaycastHit& hit, Platform::GameObject* bullet, float damageAmt,
                 const Platform::Vector3& directionArg, const Platform::Vector3& playerPos,
                 Platform::Transform* myTransform, bool isPlayer, bool isExplosion);

    /// Every rule a shot must pass, in order; the first that fails answers.
    bool Qualifies(const Platform::RaycastHit& hit, const Platform::GameObject& bullet, float damageAmt) const;
    /// The player skips the kill camera: the bullet strikes now (as the dash would end), and the
    /// finale's remaining steps follow at once (the slow-down, the death camera, normal time).
    /// False when no bullet time is running.
    bool SkipToTheKill();
    /// Bullet time is running: from the request to the end of its finale.
    bool Running() const { return finale_ != Finale::None && finale_ != Finale::Over; }

private:
    void FreezeTheLevel(WeaponBehavior* weapon);
    static void HideScope(WeaponBehavior* weapon);
    void LetTheBulletGo(Platform::GameObject& bullet, Platform::ImpactEffects* effects, const Platform::RaycastHit& hit,
                        float damageAmt, const Platform::Vector3& directionArg, const Platform::Vector3& playerPos,
                        Platform::Transform* myTransform, bool isPlayer, bool isExplosion);
    Platform::GameObject* PlaceDeathCamera(const Platform::Transform& target);
    Platform::Routine HideMuzzleFlash(Platform::Ref<Platform::Transform> flash);
    Platform::Routine DeathTimer(Platform::Ref<Platform::Transform> bullet, Platform::Ref<Platform::Transform> target,
                                 Platform::Ref<Platform::GameObject> cameraHolder);
    // The death timer's steps, also taken at once by a skip.
    void SlowTheWorld();
    void ShowTheDeathCamera();
    void RestoreTime();

    enum class Finale { None, Closing, Slowed, Shaken, Over };
    Finale finale_ = Finale::None;
    Platform::Ref<Platform::GameObject> cameraHolder_;

    GamePlayManager& hub_;
};

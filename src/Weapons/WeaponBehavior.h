#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ray.h"
#include "Platform/FirstPerson/FirstPersonWeapon.h"
#include "Platform/Physics/Physics.h"

namespace Platform {
class Animation;
class AudioSource;
class Collider;
class Light;
class Material;
class ParticleSystem;
class Renderer;
class ImpactEffects;
class IronSights;
class PlayerController;
class PlayerWalker;
class WeaponList;
} // namespace Platform

class CameraControl;
class InputControl;
class SmoothMouseLook;

/// The player's weapon: turns the fire input into shots on the fire clock, casts each shot from the
/// camera, decides by the struck object's layer what the hit costs and whom it tells, counts and
/// reloads its ammunition, and presents itself (draw, sprint pose, roll, recoil, flash, smoke, shells,
/// shading, sound pitch). The rest of the game hears of it through the static events below.
/// Its sources split by concern: WeaponBehavior.cpp (fields, life, the rig, the frame),
/// WeaponBehaviorFiring.cpp (the shot and hits by layer), WeaponBehaviorReload.cpp (the magazine),
/// WeaponBehaviorPresentation.cpp.
class WeaponBehavior final : public Platform::Component, public Platform::FirstPersonWeapon {
public:
    // ---- events and delegates ----
    /// Asked on a hit on an animal or a person's body part; the answer is true when bullet time
    /// started and the bullet now carries the hit. Arguments: impact effects, this weapon, the hit,
    /// the bullet object, damage, push direction, attacker (camera) position, attacker transform,
    /// isPlayer, isExplosion.
    using BulletTimeDelegate =
        Platform::ResultEvent<bool, Platform::ImpactEffects*, WeaponBehavior*, const Platform::RaycastHit&,
                              Platform::GameObject*, float, const Platform::Vector3&, const Platform::Vector3&,
                              Platform::Transform*, bool, bool>;
    using WBBulletsUpdate = Platform::Event<int, int>;
    using WBReloading = Platform::Event<bool>;
    using WBFireOneShot = Platform::Event<>;
    using FirstShotMissed = Platform::Event<>;

    /// The last weapon created.
    static inline WeaponBehavior* instance = nullptr;
    static inline BulletTimeDelegate BulletTimeEffect;
    /// (totalBullets = bulletsPerClip, bulletsLeft) after a shot takes a bullet and when a reload ends.
    static inline WBBulletsUpdate onBulletsUpdate;
    /// true when a reload starts its wait, false when the wait ends.
    static inline WBReloading onReloadingWeapon;
    /// At the start of every shot, before ammunition is taken or a ray cast.
    static inline WBFireOneShot onFireOneShot;
    /// A shot struck something that is no target.
    static inline FirstShotMissed OnFirstShotMissed;
    /// One ray of a shot once its hits are resolved: where it started, its direction (unit length)
    /// and, when it struck something within range, the hit. The player's aids listen to it.
    struct ShotTrace {
        Platform::Vector3 origin, direction;
        bool struck = false;
        Platform::RaycastHit hit;
    };
    static inline Platform::Event<const ShotTrace&> onShotTraced;

    // ---- references (bound when the weapon starts; scene data may set them) ----
    Platform::Ref<Platform::Transform> bulletSlowMotion;
    Platform::Ref<Platform::GameObject> playerObj, weaponObj;
    Platform::Ref<Platform::Transform> myTransform, mainCamTransform;
    Platform::Ref<Platform::PlayerController> playerController;
    Platform::Ref<Platform::PlayerWalker> walker;
    Platform::Ref<Platform::IronSights> ironSights;
    Platform::Ref<Platform::WeaponList> weaponList;
    Platform::Ref<Platform::ImpactEffects> impactEffects;
    Platform::Ref<Platform::Transform> weaponPivot;
    Platform::Ref<InputControl> InputComponent;
    Platform::Ref<SmoothMouseLook> MouseLookComponent;
    Platform::Ref<CameraControl> CameraControlComponent;
    /// The weapon's model, whose clip player has "Fire", "Ready", "Reload", "Neutral".
    Platform::Ref<Platform::GameObject> weaponMesh;
    /// The weapon's own clip player ("RifleSprinting", "PistolSprinting"); on this object when empty.
    Platform::Ref<Platform::Animation> weaponAnimation;
    /// The main camera's clip player (reload motions); found on the camera when empty.
    Platform::Ref<Platform::Animation> cameraAnimation;
    /// Fire source, other-sounds source and second auto-fire source (the holder's first three).
    Platform::Ref<Platform::AudioSource> firePlayer, otherfx, aSource2;

    // ---- firing and hits ----
    bool isBulletTime = false;
    bool unarmed = false;
    int weaponNumber = 0;
    int damage = 10;
    int force = 200;
    float range = 100;
    float fireRate = 0.097f;
    int projectileCount = 1;
    int projectilePoolIndex = 0;
    int hitCount = 0;
    bool semiAuto = false;
    bool fireModeSelectable = false;
    bool burstFire = false, burstAndAuto = false;
    int burstShots = 3;
    int burstShotsFired = 0;
    bool burstState = false;
    bool fireableUnderwater = true;
    float meleeSwingDelay = 0;
    float shotSpread = 0;
    float shotSpreadAmt = 0;
    float aimDirRecoilIncrease = 2;
    int bulletMask = Platform::Physics::DefaultRaycastLayers;
    int liquidMask = 0;
    bool useTracers = true;
    Platform::Vector3 tracerOffset{0, 0, 0};
    float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
    float smokeForward = 0.15f;
    bool canShoot = true;
    bool shooting = false;
    float shootStartTime = -16;
    bool semiState = false;
    float recoveryTime = 0, recoveryTimeAmt = 0.4f;
    float startTime = 0, readyTime = 0.6f, readyTimeAmt = 0;
    double nextFireTime = 0, lastFireTime = 0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    double time = 0, oldTime = 0;
    float oldTimeChecked = 0;
    bool audioDisabled = false;
    Platform::Vector3 direction{0, 0, 0};
    Platform::Vector3 weaponLookDirection{0, 0, 0};
    Platform::Vector3 lookDirection{0, 0, 0};
    float damageAmt = 0;
    bool silentShots = false, initialSilentShots = false;
    /// Field of view the scope eases to while zoomed (the zoom slider's companion sets it).
    float zoomFOV = 45;
    float weaponZoomXPosition = 0, weaponUnzoomXPosition = 0;

    // ---- projectiles (weapons that launch pooled objects instead of rays) ----
    float projSpawnForward = 0.5f;
    float projectileForce = 0, minimumProjForce = 0;
    bool pullProjectileForce = false;
    float projRotUp = 0, projRotSide = 0;
    float fireHoldTimer = 0, fireHoldMult = 0;

    // ---- charged weapons: pulled while fire is held, fired when it is let go ----
    bool fireOnRelease = false;
    float maxHoldTime = 1, pullTime = 0.3f, releaseTime = 0.2f;
    bool pullState = false, releaseFireState = false;
    float pullStartTime = 0;

    // ---- melee ----
    bool meleeActive = false;
    bool allowDownwardMelee = false;
    float meleeAttackTime = 0.6f;
    float lastMeleeTime = -16;
    bool offhandMeleeAttack = false;
    float offhandMeleeDelay = 0.2f, offhandMeleeRange = 1.5f, offhandMeleeDamage = 50;
    bool meleeIfNoAmmo = false;

    // ---- ammunition and reload ----
    int ammo = 150;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int maxAmmo = 999;
    bool doReload = true;
    bool nonReloadWeapon = false;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    float reloadTime = 1.75f;
    float reloadStartTime = 0;
    bool sprintReloadState = false;
    float reloadEndTime = 0;
    float reloadAnimSpeed = 1.15f;
    float shellRldAnimSpeed = 0.7f;
    float reloadLastTime = 1.2f;
    float reloadLastStartTime = 0;
    bool lastReload = false;
    bool cantFireState = false;
    bool waterFireState = false;

    // ---- presentation: animation ----
    float fireAnimSpeed = 1, fireAnimFadeSpeed = 0.35f, meleeAnimSpeed = 1, PullAnimSpeed = 1, readyAnimSpeed = 1;
    float offhandThrowReadyMod = 0.4f;
    bool PistolSprintAnim = false;
    // roll
    bool doWeaponRoll = true;
    float rollSmoothSpeed = 0.15f, rollSwayAmt = 30, zoomRollBob = 6, walkRollBob = 1.5f, sprintRollBob = 3.5f;
    float strafeRoll = 0.5f, blockRoll = 30, backstabRoll = 30;
    bool zoomIsBlock = false;
    // recoil
    bool useWeaponKick = true;
    float kickUp = 7, kickSide = 2, kickRoll = 15;
    bool useViewClimb = false;
    float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f, viewKickIncrease = 1.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    // muzzle
    Platform::Ref<Platform::Transform> muzzleFlash;
    Platform::Ref<Platform::GameObject> muzzleLightObj;
    float muzzleLightDelay = 0.1f, muzzleLightReduction = 100;
    Platform::Color muzzleFlashColor{1, 1, 1, 0};
    bool useMuzzleSmoke = true;
    Platform::Ref<Platform::ParticleSystem> muzzleSmokeParticles;
    Platform::Vector3 muzzleSmokeOffset{0, 0, 0};
    Platform::Color muzzleSmokeColor{1, 1, 1, 1};
    float muzzleSmokeAlpha = 0.25f;
    // barrel smoke
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 0;
    Platform::Ref<Platform::ParticleSystem> barrelSmokeParticles;
    Platform::Vector3 barrelSmokeOffset{0, 0, 0};
    float barrelSmokeDuration = 0.35f;
    // shells
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    Platform::Ref<Platform::Transform> shellEjectPosition, shellEjectPositionZoom;
    Platform::Vector3 shellScale{1, 1, 1};
    float shellEjectDelay = 0, shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f, shellDuration = 5;
    // shading
    bool shadeWeapon = false, manualShadingMode = false;
    Platform::Ref<Platform::GameObject> sunLightObj;
    Platform::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
    Platform::Ref<Platform::Renderer> ignoreMeshShading;
    float updateInterval = 0.25f;
    // flashlight
    bool useLight = false;
    Platform::Ref<Platform::Transform> lightBaseObj;
    bool flipLightFacing = false, useZoomSwitch = false, lightOn = false;
    Platform::Ref<Platform::GameObject> lightConeMesh;
    Platform::Ref<Platform::Light> spot, point;
    float pointRange2Cam = 8, pointRange1Cam = 0.2f;
    // sounds (clip names)
    std::string fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd, blockSound;
    float fireVol = 0.9f;

    // ---- presentation: state ----
    bool sprintAnimState = false, sprintState = false, hideAnimState = false, thirdpersonState = false;
    Platform::Vector3 gunAngles{0, 0, 0}, gunAnglesTarget{0, 0, 0}, gunAngleVel{0, 0, 0};
    float rollRot = 0, rollVel = 0, rollNeutralAngle = 0, rollBobAmt = 0, initialRollAngle = 0;
    float rollSmoothSpeedAmt = 0, weapRollAmt = 0, strafeSmoothed = 0;
    Platform::Quaternion kickRotation{1, 0, 0, 0};
    float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 0, randZkick = 0;
    int bulletsJustFired = 0;
    float muzzleFlashReduction = 6.5f;
    bool barrelSmokeActive = false;
    Platform::Color smoothedColor{1, 1, 1, 1};
    bool shaded = false;
    float lastUpdate = 0;
    Platform::Vector3 litPos{0, 0, 0};
    std::vector<Platform::Material*> materialList;
    float firePitch = 1;

    WeaponBehavior();
    ~WeaponBehavior() override;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // ---- firing ----
    /// Gates one shot (magazine, camera turn, water, reload, readiness, fire clock) and starts it.
    void Fire();
    /// Resolves one shot: events, ammunition, rays and their hits.
    Platform::Routine FireOneShot();
    /// Resolves one ray hit; directionArg pushes and aims the damage, isSecondCast marks the ray under water.
    void HitObject(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg, bool isSecondCast);
    /// Direction of one ray: the look direction spread by the current spread (not normalised).
    Platform::Vector3 SprayDirection();
    /// The ray a shot fired now would cast, without its spread: from the camera along the weapon's
    /// forward (the look direction plus it in the deadzone-aiming mode), unit length.
    Platform::Ray AimRay() const;

    // ---- ammunition ----
    /// One reload, or one step of a shell-by-shell reload.
    Platform::Routine Reload();

    // ---- presentation ----
    void WeaponKick();
    void MuzzFlash();
    Platform::Routine BarrelSmoke();
    Platform::Routine SpawnShell();

    // ---- the kit's calls ----
    void InitializeWeapon() override;
    void CancelWeaponPull() override;
    bool CheckForReload() override;
    float ZoomFieldOfView() const override { return zoomFOV; }

    /// The fire clock's source: the audio clock, read through here so a stalled clock can be noticed.
    double AudioClock() const;
    /// The weapon reloads a few bullets at a time.
    bool Stepwise() const { return bulletsToReload < bulletsPerClip; }
    bool Reloading() const;

private:
    struct Inputs {
        bool fireHold = false, reloadPress = false, fireModePress = false, flashlightPress = false,
             zoomPress = false, padUpPress = false, meleePress = false;
    };
    Inputs ReadInputs() const;
    bool Deadzone() const;
    bool ThirdPerson() const;
    bool CameraRotating() const;
    bool Zoomed() const;
    bool Switching() const;
    bool Hidden() const;
    bool SprintFraction(float limit) const;

    void BindReferences();
    void StartPresentation();
    void FiringFrame(const Inputs& input);
    void Pull();
    void ReleasePull();
    void MeleeFrame(const Inputs& input);
    bool OutOfAmmunition() const;
    void ReloadFrame(const Inputs& input);
    void ReloadInputFrame(const Inputs& input);
    void InterruptReload();
    bool AutomaticReloadDue() const;
    bool StepWaitOver() const;
    void StartReload();
    void CompleteMagazine();
    void StopReload();

    void SprintFrame(const Inputs& input);
    void PlaySprintPose(bool lower);
    void ThirdPersonFrame();
    void MuzzleFrame();
    void AngleFrame();
    void RollFrame();
    void ShadeFrame();
    void PitchFrame();
    void FireModeFrame(const Inputs& input);
    void LightFrame(const Inputs& input);
    void ApplyLight();
    void PlayDraw();

    void PlayFireSound();
    void CastShot(bool melee);
    void CastRay(const Platform::Vector3& origin, const Platform::Vector3& along, const Platform::Vector3& directionArg);
    void CastMelee();
    void LaunchProjectile();
    void ShowImpact(const Platform::RaycastHit& hit);
    void StampHit();
    bool OfferBulletTime(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg);
    void HitLayerZero(const Platform::RaycastHit& hit);
    void HitBreakable(const Platform::RaycastHit& hit);
    void HitNpcRelays(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg);
    void HitBodyPart(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg);
    void HitAnimal(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg);
    void HitPerson(const Platform::RaycastHit& hit, const Platform::Vector3& directionArg);

    Platform::Animation* MeshAnimation() const;
    void PlayMesh(const std::string& clip, float speed, float fade, bool rewind);
    void PlayCamera(const std::string& clip, float speed, float fade);
    void EndCameraMotions();
    Platform::Collider* PlayerCapsule() const;

    bool autoSourceToggle_ = false;
    bool fireModeLatch_ = false;
    bool fireHeldLast_ = false;
    float muzzleAlpha_ = 0;
    float muzzleLightIntensity_ = 0;
    float releaseEndTime_ = 0;
    float nextAudioSample_ = 0;
    Platform::Vector3 startScale_{1, 1, 1};
    Platform::Vector3 meshStartPosition_{0, 0, 0};
    std::vector<Platform::RaycastHit> hits_;
};

/*
 * Runs the weapon in the player's hands, from the trigger to the hit, the reload and the visible
 * effects. Update reads the input once and hands it to a chain of frame methods; Fire decides
 * whether a shot may go and starts FireOneShot, which spends the round and calls CastShot, whose
 * hits end in HitObject and are sorted there by layer. Reload runs as a named routine beside this.
 * The methods share time stamps such as shootStartTime, startTime and recoveryTime. BindReferences
 * has to run first, though missing parts of the rig are mostly tolerated.
 */
#include "Weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Menus/SoundManager.h"
#include "Platform/Animation.h"
#include "Platform/Audio.h"
#include "Platform/AudioSource.h"
#include "Platform/Camera.h"
#include "Platform/CapsuleCollider.h"
#include "Platform/Collider.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/GameObject.h"
#include "Platform/Light.h"
#include "Platform/ParticleSystem.h"
#include "Platform/Random.h"
#include "Platform/Renderer.h"
#include "Platform/Rigidbody.h"
#include "Platform/Time.h"
#include "Platform/Transform.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Weapons/BodyPartDamage.h"
#include "Weapons/CameraControl.h"
#include "Weapons/DamageableProp.h"
#include "Weapons/InputControl.h"
#include "Weapons/NpcDamageRelay.h"
#include "Weapons/PersonDamage.h"
#include "Weapons/ShootableTire.h"
#include "Weapons/SmoothMouseLook.h"

using namespace Platform;

SNIPER_COMPONENT(WeaponBehavior);

namespace {
// Routines are started, stopped and looked up by these names. Reloading() only asks whether a
// routine named reloadRoutine is running, so a reload started under another name would go
// unnoticed.
constexpr const char* fireRoutine = "FireOneShot";
constexpr const char* reloadRoutine = "Reload";
constexpr const char* barrelSmokeRoutine = "BarrelSmoke";
constexpr const char* shellRoutine = "SpawnShell";
constexpr const char* tintColor = "_TintColor";
// Start takes this layer out of bulletMask to make liquidMask, which lets the second ray in
// CastRay pass the water's surface.
constexpr int waterLayer = 18;
/// Partial reloads of a shell-by-shell weapon are forgotten by moving their times far into the past.
constexpr float forgottenTime = -16;
/// A shell without a physics body is thrown as if it weighed this much (kilograms).
constexpr float shellMass = 0.02f;

float Now() { return static_cast<float>(Time::time()); }

// Gives null for a missing object as well as for a missing component, so callers need one test.
template <class T>
T* FindOn(const GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}
} // namespace

WeaponBehavior::WeaponBehavior() = default;

WeaponBehavior::~WeaponBehavior() {
    // Awake of a later weapon may already have taken the place, and that weapon must stay
    // registered.
    if (instance == this) instance = nullptr;
}

void WeaponBehavior::Bind(Binder& binder) {
    // references
    binder("bulletSlowMotion", bulletSlowMotion)("playerObj", playerObj)("weaponObj", weaponObj)(
        "myTransform", myTransform)("mainCamTransform", mainCamTransform)("playerController", playerController)(
        "walker", walker)("ironSights", ironSights)("weaponList", weaponList)("impactEffects", impactEffects)(
        "weaponPivot", weaponPivot)("InputComponent", InputComponent)("MouseLookComponent", MouseLookComponent)(
        "CameraControlComponent", CameraControlComponent)("weaponMesh", weaponMesh)(
        "weaponAnimation", weaponAnimation)("cameraAnimation", cameraAnimation)("firePlayer", firePlayer)(
        "otherfx", otherfx)("aSource2", aSource2);
    // firing and hits
    binder("isBulletTime", isBulletTime)("unarmed", unarmed)("weaponNumber", weaponNumber)("damage", damage)(
        "force", force)("range", range)("fireRate", fireRate)("projectileCount", projectileCount)(
        "projectilePoolIndex", projectilePoolIndex)("hitCount", hitCount)("semiAuto", semiAuto)(
        "fireModeSelectable", fireModeSelectable)("burstFire", burstFire)("burstAndAuto", burstAndAuto)(
        "burstShots", burstShots)("burstShotsFired", burstShotsFired)("burstState", burstState)(
        "fireableUnderwater", fireableUnderwater)("meleeSwingDelay", meleeSwingDelay)("shotSpread", shotSpread)(
        "shotSpreadAmt", shotSpreadAmt)("aimDirRecoilIncrease", aimDirRecoilIncrease)("bulletMask", bulletMask)(
        "liquidMask", liquidMask)("useTracers", useTracers)("tracerOffset", tracerOffset)("tracerDist", tracerDist)(
        "tracerSwimDist", tracerSwimDist)("tracerDistTp", tracerDistTp)("smokeForward", smokeForward)(
        "canShoot", canShoot)("shooting", shooting)("shootStartTime", shootStartTime)("semiState", semiState)(
        "recoveryTime", recoveryTime)("recoveryTimeAmt", recoveryTimeAmt)("startTime", startTime)(
        "readyTime", readyTime)("readyTimeAmt", readyTimeAmt)("nextFireTime", nextFireTime)(
        "lastFireTime", lastFireTime)("schedulingTime", schedulingTime)(
        "firingPauseMinimumTime", firingPauseMinimumTime)("time", time)("oldTime", oldTime)(
        "oldTimeChecked", oldTimeChecked)("audioDisabled", audioDisabled)("direction", direction)(
        "weaponLookDirection", weaponLookDirection)("lookDirection", lookDirection)("damageAmt", damageAmt)(
        "silentShots", silentShots)("initialSilentShots", initialSilentShots)("zoomFOV", zoomFOV)(
        "weaponZoomXPosition", weaponZoomXPosition)("weaponUnzoomXPosition", weaponUnzoomXPosition);
    // projectiles and melee
    binder("projSpawnForward", projSpawnForward)("projectileForce", projectileForce)(
        "minimumProjForce", minimumProjForce)("pullProjectileForce", pullProjectileForce)("projRotUp", projRotUp)(
        "projRotSide", projRotSide)("fireHoldTimer", fireHoldTimer)("fireHoldMult", fireHoldMult)(
        "meleeActive", meleeActive)("offhandMeleeAttack", offhandMeleeAttack)("offhandMeleeDelay", offhandMeleeDelay)(
        "offhandMeleeRange", offhandMeleeRange)("offhandMeleeDamage", offhandMeleeDamage)(
        "meleeIfNoAmmo", meleeIfNoAmmo)("allowDownwardMelee", allowDownwardMelee)("meleeAttackTime", meleeAttackTime)(
        "lastMeleeTime", lastMeleeTime)("fireOnRelease", fireOnRelease)("maxHoldTime", maxHoldTime)(
        "pullTime", pullTime)("releaseTime", releaseTime)("pullState", pullState)(
        "releaseFireState", releaseFireState)("pullStartTime", pullStartTime);
    // ammunition and reload
    binder("ammo", ammo)("bulletsLeft", bulletsLeft)("bulletsPerClip", bulletsPerClip)(
        "bulletsToReload", bulletsToReload)("maxAmmo", maxAmmo)("doReload", doReload)(
        "nonReloadWeapon", nonReloadWeapon)("bulletsNeeded", bulletsNeeded)("bulletsReloaded", bulletsReloaded)(
        "reloadTime", reloadTime)("reloadStartTime", reloadStartTime)("sprintReloadState", sprintReloadState)(
        "reloadEndTime", reloadEndTime)("reloadAnimSpeed", reloadAnimSpeed)("shellRldAnimSpeed", shellRldAnimSpeed)(
        "reloadLastTime", reloadLastTime)("reloadLastStartTime", reloadLastStartTime)("lastReload", lastReload)(
        "cantFireState", cantFireState)("waterFireState", waterFireState);
    // presentation
    binder("fireAnimSpeed", fireAnimSpeed)("fireAnimFadeSpeed", fireAnimFadeSpeed)("meleeAnimSpeed", meleeAnimSpeed)(
        "PullAnimSpeed", PullAnimSpeed)("readyAnimSpeed", readyAnimSpeed)("offhandThrowReadyMod", offhandThrowReadyMod)(
        "PistolSprintAnim", PistolSprintAnim)("doWeaponRoll", doWeaponRoll)("rollSmoothSpeed", rollSmoothSpeed)(
        "rollSwayAmt", rollSwayAmt)("zoomRollBob", zoomRollBob)("walkRollBob", walkRollBob)(
        "sprintRollBob", sprintRollBob)("strafeRoll", strafeRoll)("blockRoll", blockRoll)(
        "backstabRoll", backstabRoll)("zoomIsBlock", zoomIsBlock)("useWeaponKick", useWeaponKick)("kickUp", kickUp)(
        "kickSide", kickSide)("kickRoll", kickRoll)("useViewClimb", useViewClimb)("viewClimbUp", viewClimbUp)(
        "viewClimbSide", viewClimbSide)("viewClimbRight", viewClimbRight)("viewKickIncrease", viewKickIncrease)(
        "useRecoilIncrease", useRecoilIncrease)("shotsBeforeRecoil", shotsBeforeRecoil)("muzzleFlash", muzzleFlash)(
        "muzzleLightObj", muzzleLightObj)("muzzleLightDelay", muzzleLightDelay)(
        "muzzleLightReduction", muzzleLightReduction)("muzzleFlashColor", muzzleFlashColor)(
        "useMuzzleSmoke", useMuzzleSmoke)("muzzleSmokeParticles", muzzleSmokeParticles)(
        "muzzleSmokeOffset", muzzleSmokeOffset)("muzzleSmokeColor", muzzleSmokeColor)(
        "muzzleSmokeAlpha", muzzleSmokeAlpha)("useBarrelSmoke", useBarrelSmoke)("barrelSmokeShots", barrelSmokeShots)(
        "barrelSmokeParticles", barrelSmokeParticles)("barrelSmokeOffset", barrelSmokeOffset)(
        "barrelSmokeDuration", barrelSmokeDuration)("spawnShell", spawnShell)("shellRBPoolIndex", shellRBPoolIndex)(
        "shellEjectPosition", shellEjectPosition)("shellEjectPositionZoom", shellEjectPositionZoom)(
        "shellScale", shellScale)("shellEjectDelay", shellEjectDelay)("shellForce", shellForce)("shellUp", shellUp)(
        "shellSide", shellSide)("shellForward", shellForward)("shellRotateUp", shellRotateUp)(
        "shellRotateSide", shellRotateSide)("shellDuration", shellDuration)("shadeWeapon", shadeWeapon)(
        "manualShadingMode", manualShadingMode)("sunLightObj", sunLightObj)("shadeColor", shadeColor)(
        "ignoreMeshShading", ignoreMeshShading)("updateInterval", updateInterval)("useLight", useLight)(
        "lightBaseObj", lightBaseObj)("flipLightFacing", flipLightFacing)("useZoomSwitch", useZoomSwitch)(
        "lightOn", lightOn)("lightConeMesh", lightConeMesh)("spot", spot)("point", point)(
        "pointRange2Cam", pointRange2Cam)("pointRange1Cam", pointRange1Cam)("fireSnd", fireSnd)("meleeSnd", meleeSnd)(
        "reloadSnd", reloadSnd)("reloadLastSnd", reloadLastSnd)("noammoSnd", noammoSnd)("readySnd", readySnd)(
        "pullSnd", pullSnd)("blockSound", blockSound)("fireVol", fireVol);
    // presentation state
    binder("sprintAnimState", sprintAnimState)("sprintState", sprintState)("hideAnimState", hideAnimState)(
        "thirdpersonState", thirdpersonState)("gunAngles", gunAngles)("gunAnglesTarget", gunAnglesTarget)(
        "rollRot", rollRot)("weapRollAmt", weapRollAmt)("strafeSmoothed", strafeSmoothed)(
        "kickRotation", kickRotation)("kickUpAmt", kickUpAmt)("kickSideAmt", kickSideAmt)("kickRollAmt", kickRollAmt)(
        "randZkick", randZkick)("bulletsJustFired", bulletsJustFired)("muzzleFlashReduction", muzzleFlashReduction)(
        "barrelSmokeActive", barrelSmokeActive)("smoothedColor", smoothedColor)("shaded", shaded)(
        "firePitch", firePitch);
    // These three can be called by name from outside; CheckForReload also reports whether a reload
    // was started.
    binder.Operation("Fire", this, &WeaponBehavior::Fire)
        .Operation("CheckForReload", this, &WeaponBehavior::CheckForReload)
        .Operation("InitializeWeapon", this, &WeaponBehavior::InitializeWeapon);
}

// ---------------------------------------------------------------------------------------------
// Life

void WeaponBehavior::Awake() { instance = this; }

void WeaponBehavior::Start() {
    // The references come first because StartPresentation reads weaponMesh, weaponList and the
    // animations.
    BindReferences();
    ammo = std::clamp(ammo, 0, maxAmmo);
    bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
    // A swing takes nothing from the clip, but Fire still refuses an empty one, so a swinging
    // weapon starts with a full clip.
    bulletsLeft = meleeSwingDelay > 0 ? bulletsPerClip : std::clamp(bulletsLeft, 0, bulletsPerClip);
    liquidMask = LayerMask::Without(bulletMask, waterLayer);
    shotSpreadAmt = shotSpread;
    // Puts the last shot before time 0. With a fireRate of 0.5 the waits that count from it are
    // then already over at the start of the game.
    shootStartTime = -1;
    if (PistolSprintAnim) recoveryTimeAmt = 0.2f;
    StartPresentation();
}

void WeaponBehavior::BindReferences() {
    // Each reference is filled only while it is empty, so a bound one wins, then what
    // CameraControl names, then the PlayerController's parts, then the rig search. Start and
    // InitializeWeapon both call this, and the second call fills only what was still missing.
    if (!myTransform) myTransform = &transform();
    const Camera* camera = Camera::main();
    if (!mainCamTransform && camera) mainCamTransform = &camera->transform();
    if (!CameraControlComponent && mainCamTransform)
        CameraControlComponent = mainCamTransform->gameObject().GetComponent<CameraControl>();
    if (const CameraControl* cameraControl = CameraControlComponent.Get()) {
        if (!playerObj) playerObj = cameraControl->playerObj.Get();
        if (!weaponObj) weaponObj = cameraControl->weaponObj.Get();
        if (!MouseLookComponent) MouseLookComponent = cameraControl->MouseLookComponent.Get();
    }
    // The controller has to be found before the block below, which takes the walker, sights,
    // weapon list and effects from it. The later searches cover what it did not supply.
    FillFromRig(playerController, *this);
    PlayerController* controller = playerController.Get();
    if (controller) {
        if (!walker) walker = controller->walker.Get();
        if (!ironSights) ironSights = controller->ironSights.Get();
        if (!weaponList) weaponList = controller->weaponList.Get();
        if (!impactEffects) impactEffects = controller->impactEffects.Get();
        if (!weaponPivot && controller->weaponPivot) weaponPivot = &controller->weaponPivot->transform();
        if (!playerObj) playerObj = &controller->gameObject();
        if (!weaponObj) weaponObj = controller->weaponObj.Get();
    }
    FillFromRig(walker, *this);
    FillFromRig(ironSights, *this);
    FillFromRig(weaponList, *this);
    FillFromRig(impactEffects, *this);
    FillFromRig(InputComponent, *this);
    FillFromRig(MouseLookComponent, *this);
    // Without a holder from the camera or the controller, the parent object stands in. It matters
    // for the sounds, whose sources are looked for on the holder first.
    if (!weaponObj && transform().parent()) weaponObj = &transform().parent()->gameObject();
    if (!cameraAnimation && mainCamTransform) cameraAnimation = mainCamTransform->gameObject().GetComponent<Animation>();
    if (!weaponAnimation) weaponAnimation = GetComponent<Animation>();
    // The holder's sources in order: fire, other sounds, second auto-fire; the weapon's own when the
    // holder has fewer.
    std::vector<AudioSource*> sources;
    if (weaponObj) sources = weaponObj->GetComponents<AudioSource>();
    if (sources.size() < 3) sources = gameObject().GetComponents<AudioSource>();
    if (!firePlayer && !sources.empty()) firePlayer = sources[0];
    if (!otherfx && sources.size() > 1) otherfx = sources[1];
    if (!aSource2 && sources.size() > 2) aSource2 = sources[2];
    // These sources take the time scale from PitchFrame, not again from the audio system.
    for (const Platform::Ref<Platform::AudioSource>* source : {&otherfx, &firePlayer, &aSource2})
        if (*source) (*source)->followTimeScale = false;
}

void WeaponBehavior::StartPresentation() {
    if (Renderer* flash = muzzleFlash ? muzzleFlash->gameObject().GetComponent<Renderer>() : nullptr) {
        flash->SetEnabled(false);
        // The material's tint is read here, before the first shot overwrites it in MuzzFlash.
        muzzleFlashColor = flash->material.GetColor(tintColor);
    }
    if (Light* light = FindOn<Light>(muzzleLightObj.Get())) light->SetEnabled(false);
    // Alpha lost per second by the flash in MuzzleFrame. A flash starts between 0.4 and 0.5, so
    // 6.5 ends it within about 0.08 seconds and 2 within 0.25. FireModeFrame applies the same
    // values when the mode changes.
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : semiAuto ? 3.5f : 6.5f;
    gunAngles = gunAnglesTarget;
    transform().SetLocalEulerAngles(gunAngles);
    if (GameObject* mesh = weaponMesh.Get()) {
        // The resting roll, position and scale have to be taken before RollFrame turns or moves
        // the mesh and before ThirdPersonFrame shrinks it, as those methods go back to them.
        initialRollAngle = mesh->transform().localEulerAngles().z;
        meshStartPosition_ = mesh->transform().localPosition();
        startScale_ = mesh->transform().localScale();
    }
    if (Animation* own = weaponAnimation.Get()) {
        own->SetSpeed("RifleSprinting", -1.5f);
        if (PistolSprintAnim) own->SetSpeed("PistolSprinting", -1.5f);
    }
    if (Animation* mesh = MeshAnimation()) {
        mesh->SetSpeed("Fire", fireAnimSpeed);
        mesh->SetSpeed("Ready", readyAnimSpeed);
        mesh->SetSpeed("Reload", reloadAnimSpeed);
        if (Stepwise()) mesh->SetSpeed("Neutral", 1.5f);
    }
    // The list holds pointers into the renderers for ShadeFrame to colour. It has to be rebuilt if
    // the mesh gets other renderers, or the pointers no longer refer to live materials.
    materialList.clear();
    if (GameObject* mesh = weaponMesh.Get())
        for (Renderer* renderer : mesh->GetComponentsInChildren<Renderer>(true))
            if (renderer != ignoreMeshShading.Get()) materialList.push_back(&renderer->material);
    // A sun bound on the weapon is kept, but the shade colour is taken from the weapon list
    // whenever there is one.
    if (!sunLightObj && weaponList) sunLightObj = weaponList->sunLightObj.Get();
    if (weaponList) shadeColor = weaponList->shadeColor;
    ApplyLight();
}

void WeaponBehavior::OnDisable() {
    // Put away (or switched off for bullet time): its routines end with it, so what they would have
    // finished is settled here.
    meleeActive = false;
    offhandMeleeAttack = false;
    barrelSmokeActive = false;
    CancelWeaponPull();
    // The Reload routine would have cleared this flag at its end. Left set, it would make Fire
    // refuse the next shot of a weapon that loads whole magazines.
    if (ironSights) ironSights->reloading = false;
}

void WeaponBehavior::InitializeWeapon() {
    BindReferences();
    if (AudioSource* source = firePlayer.Get()) {
        source->spatialBlend = 0;
        source->panStereo = 0;
    }
    // Fire treats a gap longer than this as a pause and restarts its schedule at the present
    // moment.
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull();
    // A weapon that draws straight from ammo and has none left is hidden, unless it is marked as
    // one that needs no reload.
    if (!doReload && !nonReloadWeapon && ammo <= 0 && walker) walker->hideWeapon = true;
    // In the first two seconds of a level the draw is left out, as Reload is in the same span.
    if (Time::timeSinceLevelLoad() > 2 && Switching()) {
        StopReload();
        // Starts the draw. Fire refuses until readyTimeAmt, which PlayDraw sets, has passed from
        // here.
        startTime = Now();
        PlayDraw();
    }
    ApplyLight();
}

void WeaponBehavior::CancelWeaponPull() {
    // Drops a pull without firing. OnDisable, a weapon change, a hidden weapon and a release that
    // came too early all end here, so no charge is carried into the next pull.
    fireHoldTimer = 0;
    fireHoldMult = 0;
    pullState = false;
    releaseFireState = false;
}

// ---------------------------------------------------------------------------------------------
// Reading the rig

WeaponBehavior::Inputs WeaponBehavior::ReadInputs() const {
    // One snapshot serves the whole frame, so the methods that follow agree on what is pressed.
    // Without an InputControl they work on the defaults of Inputs.
    Inputs in;
    if (const InputControl* input = InputComponent.Get()) {
        in.fireHold = input->fireHold;
        in.reloadPress = input->reloadPress;
        in.fireModePress = input->fireModePress;
        in.flashlightPress = input->flashlightPress;
        in.zoomPress = input->zoomPress;
        in.padUpPress = input->xboxDpadUpPress;
        in.meleePress = input->meleePress;
    }
    return in;
}

bool WeaponBehavior::Deadzone() const { return MouseLookComponent && MouseLookComponent->dzAiming; }
bool WeaponBehavior::ThirdPerson() const { return CameraControlComponent && CameraControlComponent->thirdPersonActive; }
bool WeaponBehavior::CameraRotating() const { return CameraControlComponent && CameraControlComponent->rotating; }

bool WeaponBehavior::Zoomed() const { return playerController && playerController->zoomed; }
bool WeaponBehavior::Switching() const { return weaponList && weaponList->switching; }
bool WeaponBehavior::Hidden() const { return walker && walker->hideWeapon; }
bool WeaponBehavior::Reloading() const { return IsRunning(reloadRoutine); }

bool WeaponBehavior::SprintFraction(float limit) const {
    Animation* own = weaponAnimation.Get();
    // The sprint clip doubles as a measure of how far the weapon is raised: PlaySprintPose runs it
    // forward to raise and backward to lower. With a limit of 0.35, a clip at 0.5 counts as
    // raised. A missing clip counts as lowered.
    AnimationState* state = own ? own->GetState(PistolSprintAnim ? "PistolSprinting" : "RifleSprinting") : nullptr;
    return state && state->normalizedTime() > limit;
}

double WeaponBehavior::AudioClock() const { return Audio::Current().dspTime(); }

Animation* WeaponBehavior::MeshAnimation() const {
    GameObject* mesh = weaponMesh.Get();
    return mesh ? mesh->GetComponent<Animation>() : nullptr;
}

void WeaponBehavior::PlayMesh(const std::string& clip, float speed, float fade, bool rewind) {
    Animation* mesh = MeshAnimation();
    // A weapon without this clip is left as it is, so callers need not know which clips a model
    // has.
    if (!mesh || !mesh->GetState(clip)) return;
    // InterruptReload passes no rewind with a negative speed, so the reload runs back from where
    // it stood.
    if (rewind) mesh->Rewind(clip);
    mesh->SetSpeed(clip, speed);
    mesh->CrossFade(clip, fade);
}

void WeaponBehavior::PlayCamera(const std::string& clip, float speed, float fade) {
    Animation* camera = cameraAnimation.Get();
    if (!camera || !camera->GetState(clip)) return;
    camera->Rewind(clip);
    camera->SetSpeed(clip, speed);
    camera->CrossFade(clip, fade);
}

void WeaponBehavior::EndCameraMotions() {
    Animation* camera = cameraAnimation.Get();
    if (!camera) return;
    // Moves each clip to its last frame, so a reload or draw motion of the camera does not go on
    // under the blow or after the interrupted reload.
    for (const char* clip :
         {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "CameraSwitch"})
        if (camera->GetState(clip)) camera->SetNormalizedTime(clip, 1);
}

Collider* WeaponBehavior::PlayerCapsule() const {
    GameObject* player = playerObj.Get();
    if (!player) return nullptr;
    // The walker's own capsule is preferred over the first one found below the player. CastMelee
    // takes its radius, and LaunchProjectile keeps projectiles from colliding with it.
    if (walker && walker->capsule) return walker->capsule.Get();
    return player->GetComponentInChildren<CapsuleCollider>(true);
}

// ---------------------------------------------------------------------------------------------
// The frame

void WeaponBehavior::Update() {
    const Inputs in = ReadInputs();
    PitchFrame();  // also while paused, so a slowed world sounds slowed
    if (Time::timeScale() <= 0) return;
    if (const Transform* parent = transform().parent()) weaponLookDirection = parent->forward();
    // Without a controller there are no hit points to ask for, and the player counts as alive.
    const bool alive = !playerController || playerController->hitPoints > 0;
    if (!unarmed && alive) {
        // The blow comes first because it sets meleeActive, which keeps FiringFrame from firing
        // and ReloadFrame from reloading in the same frame.
        MeleeFrame(in);
        FiringFrame(in);
    }
    ReloadFrame(in);
    ReloadInputFrame(in);
    // Sets canShoot after the firing and reload methods have read it, so they work with the value
    // of the frame before.
    SprintFrame(in);
    ThirdPersonFrame();
    MuzzleFrame();
    AngleFrame();
    ShadeFrame();
    FireModeFrame(in);
    LightFrame(in);
    // Written last, because MeleeFrame and FiringFrame compare it with this frame's input to tell
    // a new press from a held trigger.
    fireHeldLast_ = in.fireHold;
}

// The roll is added in the late pass, when Update has already settled this frame's angles and
// zoom.
void WeaponBehavior::LateUpdate() { RollFrame(); }

void WeaponBehavior::FiringFrame(const Inputs& in) {
    const float now = Now();
    // The trigger leads to one of four paths. A weapon that fires on release starts or continues a
    // pull, a single-shot one fires once per press, a burst weapon only marks a burst as begun,
    // and an automatic one asks Fire in each frame and leaves the rate to it.
    if (in.fireHold) {
        if (!meleeActive) {
            if (fireOnRelease) {
                Pull();
            } else if (semiAuto) {
                Fire();
                semiState = true;  // the press is used up, shot or not
            } else if (burstFire) {
                // A burst needs a new press. Once begun it goes on below without the trigger being
                // held.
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
        // Letting go re-arms the dry click, which Fire and ReloadFrame play once per press.
        cantFireState = true;
        // A sample of the audio clock, renewed every two seconds while the trigger is up. Fire
        // compares it with the clock's present value to see whether the clock still runs.
        if (now - oldTimeChecked >= 2 || oldTimeChecked == 0) {
            oldTime = AudioClock();
            oldTimeChecked = now;
        }
    }
    if (burstState) {
        const bool drawing = now <= startTime + readyTimeAmt;
        // Anything that would make the shots fail ends the burst, so its remaining rounds do not
        // come out later, after the reload or the draw.
        if (!canShoot || Reloading() || Switching() || SprintFraction(0.35f) || drawing) {
            burstState = false;
            // FireOneShot counts the rounds, not this method, so calls that Fire refuses between
            // two shots do not use up the burst. With burstShots 3, Fire is called each frame
            // until three shots have left.
            burstShotsFired = 0;
        } else if (burstShotsFired < burstShots) {
            Fire();
        } else {
            burstState = false;
        }
    }
    if (shooting && now > shootStartTime + 0.2f) shooting = false;
    // A pause of fireRate plus 0.2 seconds ends a series of shots, and the spread and view climb
    // that grow with bulletsJustFired start over.
    if (now > shootStartTime + fireRate + 0.2f) bulletsJustFired = 0;
}

// A weapon that does not reload has no clip to ask: FireOneShot takes its rounds straight from
// ammo.
bool WeaponBehavior::OutOfAmmunition() const { return doReload ? bulletsLeft <= 0 : ammo <= 0; }

void WeaponBehavior::Pull() {
    const float now = Now();
    if (!pullState) {
        // The conditions are tested only when the pull begins. Later frames skip this block and
        // just add to the hold time.
        if (now < releaseEndTime_ || !canShoot || Switching() || OutOfAmmunition() || Reloading()) return;
        pullState = true;
        pullStartTime = now;
        fireHoldTimer = 0;
        const bool throwing = weaponList && weaponList->offhandThrowActive;
        // During an offhand throw the pull clip runs a quarter faster.
        if (Animation* mesh = MeshAnimation(); mesh && mesh->GetState("Pull")) {
            mesh->GetState("Pull")->layer = 1;
            PlayMesh("Pull", PullAnimSpeed * (throwing ? 1.25f : 1.0f), 0.2f, true);
        }
        PlayCamera("CameraSwitch", 1, 0.35f);
        if (otherfx && !pullSnd.empty()) otherfx->PlayOneShot(pullSnd, 1);
    }
    fireHoldTimer = std::min(fireHoldTimer + Time::deltaTime(), maxHoldTime);
    // The share of a full hold, from 0 to 1, that LaunchProjectile turns into push. With
    // maxHoldTime 2, half a second gives 0.25. A maxHoldTime of 0 counts as a full hold.
    fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 1;
}

void WeaponBehavior::ReleasePull() {
    const bool charged = Now() - pullStartTime >= pullTime;
    pullState = false;
    if (!charged) {  // let go too soon: the pull is dropped
        CancelWeaponPull();
        return;
    }
    // Lets the shot past Fire's tests for canShoot, a weapon change and the recovery after a
    // sprint. It is cleared again below because Fire leaves it set when it refuses.
    releaseFireState = true;
    Fire();
    releaseFireState = false;
    // Pull refuses a new pull until this moment.
    releaseEndTime_ = Now() + releaseTime;
    // The hold is cleared after the call to Fire, because LaunchProjectile scales its push by it.
    fireHoldTimer = 0;
    fireHoldMult = 0;
}

void WeaponBehavior::MeleeFrame(const Inputs& in) {
    // Besides the melee button, a new press of the trigger strikes when the weapon is empty and
    // meleeIfNoAmmo is set. A held trigger does not repeat the blow.
    const bool wanted = in.meleePress || (in.fireHold && !fireHeldLast_ && meleeIfNoAmmo && OutOfAmmunition());
    if (!wanted || meleeActive) return;
    const SmoothMouseLook* look = MouseLookComponent.Get();
    if (!allowDownwardMelee && look && look->inputY < -70) return;
    const float now = Now();
    if (now <= shootStartTime + fireRate || now <= lastMeleeTime + meleeAttackTime) return;
    lastMeleeTime = now;
    // Both flags have to be set before Fire, which skips its ammunition and reload tests for a
    // blow, and FireOneShot, which picks the offhand delay. FireOneShot clears them when the blow
    // is over.
    meleeActive = true;
    offhandMeleeAttack = true;
    // A blow breaks off a running reload without completing it.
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
    // The gates come in three groups: ammunition and the used-up press, then the state of the rig,
    // then the fire clock. Nothing is spent or played until all have passed, apart from the click
    // under water, so callers may ask in each frame. A blow skips the ammunition tests.
    if (!meleeActive) {
        if (doReload && bulletsLeft <= 0) return;
        if (!doReload && ammo <= 0) return;
        if (semiAuto && semiState) return;
    }
    if (CameraRotating()) return;
    if (walker && walker->underwater && !meleeActive && meleeSwingDelay <= 0 && !fireableUnderwater) {
        // One click per press: the flag stays down until FiringFrame sees the trigger released.
        if (cantFireState) {
            if (otherfx && !noammoSnd.empty()) otherfx->PlayOneShot(noammoSnd, 1);
            cantFireState = false;
            waterFireState = true;
        }
        return;
    }
    if (!meleeActive) {
        // A magazine reload blocks the shot. A shell-by-shell one gives way between two steps if
        // the clip holds at least two steps' worth: with a step of 1, two rounds are enough.
        if (!Stepwise() && ironSights && ironSights->reloading) return;
        if (Stepwise() && Reloading() && !(2 * bulletsToReload <= bulletsLeft && StepWaitOver())) return;
    }
    if (!((canShoot && !Switching()) || releaseFireState || meleeActive)) return;
    // After a sprint the weapon needs recoveryTimeAmt seconds before it fires again; SprintFrame
    // sets recoveryTime when the sprint ends. A released pull and a blow do not wait for it.
    if (!releaseFireState && !meleeActive && now <= recoveryTime + recoveryTimeAmt) return;
    if (now <= startTime + readyTimeAmt) return;

    // The fire clock: the audio clock, or game time when the audio clock stands still.
    const double audioNow = AudioClock();
    // The clock is taken as standing still when it equals the sample from FiringFrame.
    if (audioNow == oldTime) {
        if (!audioDisabled) {
            // The stored times belong to the other clock. If they were kept, a last shot at 500 on
            // the audio clock would block firing until game time had also reached 500.
            lastFireTime = 0;
            nextFireTime = 0;
            audioDisabled = true;
        }
        time = Time::time();
    } else {
        time = audioNow;
        audioDisabled = false;
    }
    // The next shot may be prepared a little early, but not before four fifths of fireRate have
    // passed since the last one.
    if (time < lastFireTime + fireRate * 0.8) return;
    // After a pause the schedule starts afresh. In steady fire nextFireTime stays on its grid, so
    // uneven frames do not shift the rhythm.
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
    // In slow motion fireRate also has to pass in game time. At half speed, a fireRate of 1 takes
    // two real seconds.
    if (Time::timeScale() < 1 && now < shootStartTime + fireRate) return;
    // Lets a shot through up to schedulingTime ahead. With fireRate 0.1, schedulingTime 0.05 and a
    // shot at 10.00, the next is due at 10.10; a call at 10.09 passes, its sound is scheduled for
    // 10.10, and the one after is due at 10.20.
    if (time <= nextFireTime - schedulingTime) return;

    firePitch = Random::Range(0.96f, 1.0f);
    // Has to run before nextFireTime moves on, because the sound is scheduled for that time.
    PlayFireSound();
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    // The shot ends a shell-by-shell reload, so its step count and times are dropped and the next
    // reload begins with a first step.
    if (Stepwise()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = forgottenTime;
    }
    // Only one shot routine runs at a time: a new shot ends what is left of the last one before it
    // starts.
    StopRoutine(fireRoutine);
    StartRoutine(FireOneShot(), fireRoutine);
    StopReload();
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (!melee) {
        // Counted before MuzzFlash, which compares the count with barrelSmokeShots.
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
        // A blow is silent whatever the weapon's own setting. The next shot takes that setting
        // back from initialSilentShots.
        silentShots = true;
        return;
    }
    silentShots = initialSilentShots;
    if (fireSnd.empty()) return;
    // At normal speed the sound starts at its exact place on the fire clock, not at the frame that
    // asked for it. At any other time scale it plays at once on the main source.
    if (Time::timeScale() == 1) {
        // Two sources take turns so that a shot scheduled ahead does not cut the one still ringing.
        AudioSource* sources[2] = {firePlayer.Get(), aSource2.Get()};
        for (AudioSource* source : sources)
            if (source) source->SetClip(fireSnd);
        AudioSource* chosen = sources[autoSourceToggle_ ? 1 : 0];
        // With one source missing, the other takes each turn.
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
    // A blow out of a sprint starts 0.15 seconds late.
    if (meleeActive && walker && walker->sprinting) co_await WaitForSeconds(0.15);
    onFireOneShot.Raise();
    // ShowImpact shows at most three flesh impacts per shot and counts them from here.
    hitCount = 0;
    // Kept in a local because the waits below give other code time to change meleeActive before
    // the result is used.
    const bool melee = meleeActive || meleeSwingDelay > 0;
    if (melee) {
        PlayMesh("Melee", meleeAnimSpeed, 0.1f, true);
        PlayCamera("CameraMeleeSwingLeft", 1.6f, 0.1f);
        // The hit is cast only after this delay, so it falls into the swing and not at its start.
        co_await WaitForSeconds(offhandMeleeAttack ? offhandMeleeDelay : meleeSwingDelay);
    } else {
        if (useWeaponKick) PlayMesh("Fire", fireAnimSpeed, fireAnimFadeSpeed, true);
        if (doReload) {
            // The round is taken here, once Fire has let the shot go, so a refused shot costs
            // nothing. One round is taken however many projectiles CastShot sends out.
            bulletsLeft -= 1;
            onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
        } else {
            ammo -= 1;
        }
        if (burstFire) burstShotsFired += 1;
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
        // Each projectile gets its own random direction, so the pellets of one shot spread.
        direction = SprayDirection();
        const Vector3 camPos = camera->position();
        const Vector3 camForward = camera->forward();
        const GameObject* player = playerObj.Get();
        const Vector3 chest = player ? player->transform().position() + player->transform().up() * 0.8f : camPos;
        // A first-person ray starts at the camera and needs none of this.
        if (projectilePoolIndex != 0 || ThirdPerson()) {
            // Where the crosshair rests, seen from the chest: projectiles and the third-person shot use it.
            RaycastHit aimed;
            const Vector3 aimAlong = camForward + direction;
            // The ray starts level with the chest, as far ahead of the camera as the chest is away
            // from it, so that in third person it skips what stands between camera and player.
            const Vector3 from = camPos + camForward * Distance(camPos, chest);
            // When nothing is hit, a point about 20 units ahead serves as the aim.
            const Vector3 aimPoint =
                Physics::Raycast(from, aimAlong, aimed, range, bulletMask) ? aimed.point : camPos + aimAlong * 20.0f;
            lookDirection = Normalized(aimPoint - chest);
        }
        if (melee) {
            CastMelee();
            // An offhand blow lands once, even with a weapon that sends out several projectiles.
            if (offhandMeleeAttack) break;
            continue;
        }
        // Pool index 0 stands for no projectile: such a weapon hits by ray.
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
        // With deadzone aiming the weapon can point away from the camera's centre, so its own
        // forward is added to the spray direction.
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
    RaycastHit hit;
    if (!Physics::Raycast(origin, along, hit, range, bulletMask)) return;  // the sky: nothing more
    HitObject(hit, directionArg, false);
    const GameObject* struck = hit.gameObject();
    // A ray that meets water is handled twice: the surface is a hit of its own, and a second ray
    // goes on from there with a mask that leaves the water out. That second hit can do damage but
    // shows no impact, as the last argument tells HitObject.
    if (!struck || !struck->CompareTag("Water")) return;
    RaycastHit below;
    if (Physics::Raycast(hit.point, direction, below, range, liquidMask)) HitObject(below, directionArg, true);
}

void WeaponBehavior::CastMelee() {
    const Transform* camera = mainCamTransform.Get();
    const float rangeAmt = offhandMeleeAttack ? offhandMeleeRange : range;
    const Collider* capsule = PlayerCapsule();
    const auto* body = dynamic_cast<const CapsuleCollider*>(capsule);
    // A sphere of less than a third of the body's radius makes the blow forgiving without striking
    // far to the side. Without a capsule, 0.5 stands in and the sphere measures 0.15.
    const float radius = (body ? body->radius() : 0.5f) * 0.3f;
    const Vector3 along = weaponLookDirection + direction;
    RaycastHit hit;
    const float heightModifier = 1;  // the kit's walker has no stance height: a standing reach
    // The sphere reaches half as far again as the range: a range of 2 gives 3. The thin ray, with
    // the plain range, is tried only when the sphere finds nothing.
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
    // The projectile starts close to the player and would otherwise strike the player's own
    // capsule.
    if (Collider* own = projectile->GetComponentInChildren<Collider>())
        if (Collider* capsule = PlayerCapsule()) Physics::IgnoreCollision(*own, *capsule);
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>()) {
        // The body comes from a pool and may still carry the motion of its last flight, which
        // would add to the new push.
        body->SetVelocity(Vectors::zero);
        body->SetAngularVelocity(Vectors::zero);
        // With projectileForce 30 and minimumProjForce 5, a half-held pull pushes with 20. The
        // minimum keeps a short pull from dropping the projectile at the player's feet.
        const float push = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        body->AddForce(direction * push, ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            body->SetMaxAngularVelocity(10);
            // Each spin axis gets a random torque between one and one and a half times its
            // setting.
            body->AddRelativeTorque(Vectors::up * Random::Range(projRotSide, 1.5f * projRotSide) +
                                        Vectors::right * Random::Range(projRotUp, 1.5f * projRotUp),
                                    ForceMode::Impulse);
        }
    }
    fireHoldTimer = 0;
    fireHoldMult = 0;
}

Vector3 WeaponBehavior::SprayDirection() {
    // Single shots count as more accurate only on a weapon that can switch modes; one that is
    // always semi-automatic gets the common spread.
    const bool singleSelected = fireModeSelectable && semiAuto;
    float base;
    // With shotSpread 0.06, zooming gives 0.02, or 0.012 in single-shot mode; unzoomed, single
    // shots give 0.03. Crouching takes off another quarter.
    if (Zoomed() && meleeSwingDelay <= 0) base = shotSpread / (singleSelected ? 5.0f : 3.0f);
    else base = singleSelected ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = base * (walker && walker->crouched ? 0.75f : 1.0f);
    float growth = 1;
    if (useRecoilIncrease)
        growth = bulletsJustFired > shotsBeforeRecoil
                     ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / aimDirRecoilIncrease)
                     : 1.2f;
    // The bracket runs from -1 to 1. With z fixed at 1 the offsets act as tangents: 0.02 sideways
    // is a little over one degree.
    const float x = growth * shotSpreadAmt * (1 - 2 * Random::value());
    const float y = growth * shotSpreadAmt * (1 - 2 * Random::value());
    return myTransform ? myTransform->TransformDirection({x, y, 1}) : transform().TransformDirection({x, y, 1});
}

// ---------------------------------------------------------------------------------------------
// Hits

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
    GameObject* struck = hit.gameObject();
    if (!struck) return;
    // Only bodies that physics moves freely are pushed. A force acts for one fixed step, so
    // dividing by the step's length keeps the push the same whatever the step: at 0.02 seconds a
    // force of 100 becomes 50.
    if (Rigidbody* body = hit.rigidbody(); body && body->useGravity() && !body->isKinematic())
        body->AddForceAtPosition(static_cast<float>(force) * directionArg / (Time::fixedDeltaTime() * 100),
                                 hit.point);
    // Set before the switch, because the handlers below read the damage from this member and not
    // from an argument.
    damageAmt = offhandMeleeAttack && meleeActive ? offhandMeleeDamage : static_cast<float>(damage);

    // The layer decides who takes the hit. Layers 13 and 23 both inform the relays and then the
    // body part, but only 13 offers the hit for bullet time. A layer without a case counts as a
    // miss.
    switch (struck->layer()) {
    case 0: HitLayerZero(hit); break;
    case 1: HitBreakable(hit); break;
    case 13:
        HitNpcRelays(hit, directionArg);
        if (struck->GetComponent<BodyPartDamage>()) {
            if (BulletTimeEffect.HasHandlers()) isBulletTime = OfferBulletTime(hit, directionArg);
            // When the offer is accepted, the ordinary damage is left out.
            if (!isBulletTime) HitBodyPart(hit, directionArg);
        }
        break;
    case 15: HitAnimal(hit, directionArg); break;
    case 23:
        HitNpcRelays(hit, directionArg);
        if (struck->GetComponent<BodyPartDamage>() && !isBulletTime) HitBodyPart(hit, directionArg);
        break;
    case 30: HitPerson(hit, directionArg); break;
    default: OnFirstShotMissed.Raise(); break;
    }

    if (isSecondCast) return;
    // Comes after the handlers, which tag a struck body as "Flesh". ShowImpact reads that tag, so
    // a first hit already gets the flesh effect.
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
        // Limits the effects when many pellets of one shot strike a body; the hits beyond the
        // third still did their damage.
        if (hitCount <= 3) {
            // The effect is drawn 0.2 units towards the shooter, in front of the surface.
            const Vector3 back = mainCamTransform ? mainCamTransform->forward() * 0.2f : Vectors::zero;
            effects->ImpactEffect(collider, hit.point - back, false, melee, hit.normal);
        }
        return;
    }
    effects->ImpactEffect(collider, hit.point, false, melee, hit.normal);
    // A trigger volume gets the impact effect but no lasting mark.
    if (!collider || !collider->isTrigger()) effects->BulletMark(hit, melee);
}

void WeaponBehavior::StampHit() {
    if (PlayerController* controller = playerController.Get()) controller->StampHitTime();
}

bool WeaponBehavior::OfferBulletTime(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* bullet = bulletSlowMotion ? &bulletSlowMotion->gameObject() : nullptr;
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    // The handler answers true when it takes the hit over. No answer counts as false, and the
    // caller then does the damage itself.
    return BulletTimeEffect
        .Raise(impactEffects.Get(), this, hit, bullet, damageAmt, directionArg, camPos, myTransform.Get(), true, false)
        .value_or(false);
}

void WeaponBehavior::HitLayerZero(const RaycastHit& hit) {
    GameObject* struck = hit.gameObject();
    // A tyre is asked first and ends the matter, so other components on the same object take no
    // damage.
    if (ShootableTire* tire = struck->GetComponent<ShootableTire>()) {
        tire->HitTire();
        StampHit();
        return;
    }
    const auto props = struck->GetComponents<DamageableProp>();
    // The order of this list is a priority, and only the first kind found is damaged. An object
    // that is both Breakable and Explosive is damaged as Breakable.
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
    // Other kinds of prop on this layer are passed over, and only the first breakable one takes
    // the damage.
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
        // Each relay on the object is asked, and each one that accepts gets the full damage.
        if (!relay->AcceptsHits()) continue;
        relay->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false);
        StampHit();
    }
}

void WeaponBehavior::HitBodyPart(const RaycastHit& hit, const Vector3& directionArg) {
    GameObject* struck = hit.gameObject();
    // The sound is chosen while the tag can still read "Head"; the last line of this method
    // replaces it.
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
        const AnimalBehaviour* behaviour = struck->GetComponentInParent<AnimalBehaviour>(true);
        // An animal that is already marked as exploded is not offered for bullet time and takes
        // the hit in the ordinary way.
        if (behaviour && !behaviour->isExploded) isBulletTime = OfferBulletTime(hit, directionArg);
    }
    if (isBulletTime || !animal) return;
    // Asked before the damage is done, on the animal found among the struck collider's parents.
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
    if (!person) return;
    // Has to come before ApplyDamage, because the component remembers the headshot when it is
    // asked. Unlike an animal or a body part, a person is not offered for bullet time here.
    const bool head = person->isHeadshot(hit.collider.Get());
    SoundManager::PlayFX(head ? SoundManager::FX::HeadShot : SoundManager::FX::BodyShot);
    const Vector3 camPos = mainCamTransform ? mainCamTransform->position() : Vectors::zero;
    person->ApplyDamage(damageAmt, directionArg, camPos, myTransform.Get(), true, false, nullptr, 0);
    StampHit();
    struck->SetTag("Flesh");
}

// ---------------------------------------------------------------------------------------------
// Ammunition and reload

void WeaponBehavior::ReloadFrame(const Inputs& in) {
    if (Time::timeScale() <= 0 || Time::deltaTime() <= 0) return;
    if (!doReload && !nonReloadWeapon && ammo < 1 && walker) walker->hideWeapon = true;
    const bool alive = !playerController || playerController->hitPoints >= 1;
    if (unarmed || !alive) return;
    const float now = Now();
    // True while the last step of a shell-by-shell reload is playing, counted from the stamp that
    // Reload sets for that step.
    lastReload = now < reloadLastStartTime + reloadLastTime;
    if (doReload && !meleeActive) {
        // Sprinting ends a reload unless the walker may reload on the run or the trigger is held.
        const bool sprintingOff = walker && walker->sprinting && walker->moving && !walker->sprintReload && !in.fireHold;
        // A held trigger breaks off a shell-by-shell reload once it has loaded two steps and the
        // present wait is over, which leaves something to fire.
        const bool fireBreaksSteps = in.fireHold && Stepwise() && 2 * bulletsToReload <= bulletsReloaded && StepWaitOver();
        // Breaking off and starting exclude each other within a frame, so an interrupted reload
        // begins again in a later frame at the earliest.
        if ((sprintingOff || fireBreaksSteps || Hidden()) && Reloading()) InterruptReload();
        else if (AutomaticReloadDue()) StartReload();
    }
    // Dry fire: one click per press with nothing left anywhere.
    if (in.fireHold && cantFireState && canShoot && bulletsLeft < 1 && doReload && ammo < 1 && !meleeIfNoAmmo &&
        !SprintFraction(0.35f)) {
        if (otherfx && !noammoSnd.empty()) otherfx->PlayOneShot(noammoSnd, 1);
        shooting = false;
        cantFireState = false;
    }
}

void WeaponBehavior::InterruptReload() {
    if (ironSights) ironSights->reloading = false;
    StopRoutine(reloadRoutine);
    if (Stepwise()) {
        // Without this, the next reload would take itself for a later step and wait before its
        // first shell.
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = forgottenTime;
        PlayMesh("Neutral", 1.5f, 0.35f, false);
    }
    EndCameraMotions();
    // Past the halfway point the new magazine counts as seated. With reloadTime 2 and a start at
    // 10, breaking off at 11.2 fills the clip, while at 10.6 nothing is loaded and the animation
    // runs backwards. The flag keeps this to one completion until SprintFrame clears it.
    if (!Stepwise() && Now() > reloadStartTime + 0.5f * reloadTime && !sprintReloadState) {
        CompleteMagazine();
        sprintReloadState = true;
        // The readout follows the completed magazine at once.
        onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
        return;
    }
    if (otherfx) {
        otherfx->Stop();
        otherfx->SetClip(std::string_view{});
    }
    if (!Stepwise()) PlayMesh("Reload", -1.5f * reloadAnimSpeed, 0.35f, false);
}

bool WeaponBehavior::StepWaitOver() const {
    // The next step's wait ends reloadTime after the last step, and a fixed frame clock can land on that
    // very moment: the frame that reaches it counts as past it, before the step's routine resumes.
    return Time::time() + 1e-4 >= static_cast<double>(reloadEndTime) + reloadTime;
}

bool WeaponBehavior::AutomaticReloadDue() const {
    const float now = Now();
    // The last shot must be over, a weapon change and a draw must be finished, and rounds must be
    // left. Being unable to shoot does not matter if the walker may reload while sprinting.
    return bulletsLeft < 1 && now - shootStartTime > fireRate && (canShoot || (walker && walker->sprintReload)) &&
           ammo > 0 && !Reloading() && !Switching() && !Hidden() && now > startTime + readyTimeAmt;
}

void WeaponBehavior::StartReload() {
    StartRoutine(Reload(), reloadRoutine);
    if (Animation* mesh = MeshAnimation()) {
        // InterruptReload may have left this clip running backwards, so its speed is set again.
        if (!Stepwise()) mesh->SetSpeed("Reload", reloadAnimSpeed);
        mesh->SetSpeed("Ready", readyAnimSpeed);
    }
}

void WeaponBehavior::ReloadInputFrame(const Inputs& in) {
    if (Time::timeScale() <= 0) return;
    if (playerController && playerController->hitPoints <= 0) return;
    if (!in.reloadPress) return;
    CheckForReload();
}

bool WeaponBehavior::CheckForReload() {
    const InputControl* input = InputComponent.Get();
    const bool fireHeld = input && input->fireHold;
    // Refuses a full clip, an empty reserve, a running reload, a shot still in progress and a held
    // trigger. The result tells the caller whether the reload was requested.
    if (Reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip || Now() - shootStartTime <= fireRate ||
        fireHeld)
        return false;
    sprintReloadState = true;
    StartRoutine(Reload(), reloadRoutine);
    return true;
}

void WeaponBehavior::CompleteMagazine() {
    // With 30 to a clip, 12 left and 50 in reserve, 18 are missing, so the clip ends at 30 and the
    // reserve at 32. With only 10 in reserve, the clip gets all of them and ends at 22.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo < bulletsNeeded) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    }
}

void WeaponBehavior::StopReload() {
    // Ends the reload without loading anything and without an animation, unlike InterruptReload.
    // Fire, a blow and a weapon change use it.
    StopRoutine(reloadRoutine);
    if (ironSights) ironSights->reloading = false;
    if (otherfx) otherfx->SetClip(std::string_view{});
}

Routine WeaponBehavior::Reload() {
    // One run of this routine loads a whole magazine, or a single step of a shell-by-shell weapon,
    // which then starts the routine again. These first tests are therefore repeated before each
    // step.
    if (meleeActive || Hidden() || Time::timeSinceLevelLoad() <= 2) co_return;
    const bool sprinting = walker && walker->sprinting &&
                           (std::abs(walker->inputX) > 0.75f || std::abs(walker->inputY) > 0.75f) &&
                           !walker->sprintReload;
    // Still sends the readout, so the display is right although nothing gets loaded.
    if (sprinting || ammo <= 0) {
        onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
        co_return;
    }
    if (playerController) playerController->zoomed = false;
    // The two kinds differ in order: a magazine plays its sound and animation, waits and then
    // loads, while a step loads first and then plays them.
    const bool stepwise = Stepwise();
    if (!stepwise) {
        if (AudioSource* source = otherfx.Get(); source && !reloadSnd.empty()) {
            source->SetClip(reloadSnd);
            source->volume = 1;
            source->Play();
        }
        PlayCamera(PistolSprintAnim                                       ? "CameraReloadPistol"
                   : weaponNumber >= 5 && weaponNumber <= 7 ? "CameraReloadAK47"
                                                            : "CameraReloadMP5",
                   1, 0.35f);
        PlayMesh("Reload", reloadAnimSpeed, 0.35f, true);
    }
    if (ironSights) ironSights->reloading = true;
    reloadStartTime = Now();
    burstState = false;
    burstShotsFired = 0;
    // The first step loads without a wait; later ones wait reloadTime each.
    if (!stepwise || bulletsReloaded > 0) {
        onReloadingWeapon.Raise(true);
        co_await WaitForSeconds(reloadTime);
        onReloadingWeapon.Raise(false);
    }
    // Counted after the wait, because the clip or reserve may have changed in the meantime.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!stepwise) {
        if (ironSights) ironSights->reloading = false;
        CompleteMagazine();
    } else {
        const int step = bulletsToReload;
        // The last step may need fewer rounds than a full one, and the reserve may hold fewer
        // still; each branch takes only what is there and keeps ammo from falling below 0. With 8
        // to a clip, 5 loaded and a step of 1, three runs load 6, 7 and 8.
        if (bulletsNeeded < step) {
            if (ammo < bulletsNeeded) {
                bulletsLeft += ammo;
                ammo = 0;
            } else {
                bulletsLeft = bulletsPerClip;
                ammo -= bulletsNeeded;
                bulletsReloaded += step;
            }
        } else if (ammo < step) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            bulletsLeft += step;
            ammo -= step;
            bulletsReloaded += step;
        }
        // The run after the one that filled the clip finds nothing missing, clears the count and
        // ends the chain.
        if (bulletsNeeded <= 0) {
            if (ironSights) ironSights->reloading = false;
            bulletsReloaded = 0;
            co_return;
        }
        StartRoutine(Reload(), reloadRoutine);  // the next step
        AudioSource* source = otherfx.Get();
        std::string clip;
        // bulletsNeeded was counted before this step. In the example above it is 3 and 2 for the
        // first two shells, which play the ordinary sound, and 1 for the third, which plays the
        // closing one.
        if (bulletsNeeded > step && ammo > 0) {
            clip = reloadSnd;
            if (Animation* mesh = MeshAnimation()) mesh->SetSpeed("Reload", shellRldAnimSpeed);
        } else {
            clip = reloadLastSnd;
            if (Animation* mesh = MeshAnimation()) mesh->SetSpeed("Reload", 1);
            reloadLastStartTime = Now();
            // With the last shell in, the sights no longer count as reloading, although one more
            // run is still waiting.
            if (ironSights) ironSights->reloading = false;
        }
        if (source && !clip.empty()) {
            source->SetClip(clip);
            source->volume = 1;
            source->pitch = Random::Range(0.95f * Time::timeScale(), Time::timeScale());
            source->Play();
        }
        if (Animation* mesh = MeshAnimation(); mesh && mesh->GetState("Reload")) {
            mesh->Rewind("Reload");
            mesh->CrossFade("Reload", 0.35f);
        }
        PlayCamera("CameraReloadSingle", 1, 0.35f);
        // StepWaitOver adds reloadTime to this stamp to tell when the next step is due.
        reloadEndTime = Now();
    }
    onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
}

// ---------------------------------------------------------------------------------------------
// Presentation

void WeaponBehavior::PlayDraw() {
    gunAngles = gunAnglesTarget;
    if (Stepwise())
        if (Animation* mesh = MeshAnimation()) {
            // Moves both clips to their end, so a shell-by-shell weapon does not finish an old
            // motion when it is drawn again.
            if (mesh->GetState("Ready")) mesh->SetNormalizedTime("Ready", 1);
            if (mesh->GetState("Fire")) mesh->SetNormalizedTime("Fire", 1);
        }
    if (weaponList && weaponList->offhandThrowActive) {
        // A weapon drawn during an offhand throw gets a scaled ready time and skips the draw sound
        // and animation.
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    if (otherfx && !readySnd.empty()) otherfx->PlayOneShot(readySnd, 1);
    PlayMesh("Ready", readyAnimSpeed, 0.35f, true);
}

void WeaponBehavior::SprintFrame(const Inputs& in) {
    const PlayerWalker* w = walker.Get();
    if (!w) {
        if (!sprintState) {
            // Without a walker there is no sprint to wait for, so the recovery is stamped once and
            // the weapon may fire.
            recoveryTime = Now();
            sprintState = true;
        }
        canShoot = true;
        return;
    }
    // A reload keeps the weapon out of the sprint pose unless the walker may reload on the run.
    const bool reloadingNoLeave = ironSights && ironSights->reloading && !w->sprintReload;
    const bool gun = meleeSwingDelay <= 0;
    hideAnimState = w->hideWeapon;
    if (w->hideWeapon) CancelWeaponPull();
    // Any one of these ends the sprint state: among others, crouching, zooming a gun, a jump, a
    // longer fall, holding the trigger while not prone, or standing still.
    const bool outOfSprint = w->hideWeapon || !(w->sprinting || w->prone) || reloadingNoLeave || w->crouched ||
                             (Zoomed() && gun) || (w->jumping && !w->grounded) || w->fallingDistance > 0.75f ||
                             (in.fireHold && !w->prone) || !w->moving;
    if (outOfSprint) {
        // The stamp is set only on the frame that leaves the sprint. Set in each frame, it would
        // push Fire's recovery wait ahead of itself and the weapon could not fire.
        if (!sprintState) {
            recoveryTime = Now();
            sprintState = true;
        }
        canShoot = true;
        sprintReloadState = false;
    } else {
        sprintState = false;
        canShoot = Zoomed() && gun && !reloadingNoLeave;
    }
    const bool lower = canShoot || w->hideWeapon || w->crouched || (ironSights && ironSights->reloading) || !w->moving;
    PlaySprintPose(lower);
}

void WeaponBehavior::PlaySprintPose(bool lower) {
    // Acts only when the wanted pose differs from the present one, so the clip is not started
    // again in each frame.
    if (lower != sprintAnimState) return;  // sprintAnimState is true while the pose is raised
    sprintAnimState = !lower;
    Animation* own = weaponAnimation.Get();
    const std::string clip = PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    AnimationState* state = own ? own->GetState(clip) : nullptr;
    if (!state) return;
    const float speed = PistolSprintAnim ? 4.0f : 2.0f;
    state->speed = lower ? -speed : speed;
    const float t = state->normalizedTime();
    // The clip's time can run on past either end. Pulling it back to 1 before lowering, or to 0
    // before raising, makes the motion start at once: from 3.2 it would first have to run back to
    // 1.
    state->SetNormalizedTime(lower ? std::min(t, 1.0f) : std::max(t, 0.0f));
    own->CrossFade(clip, 0.35f);
}

void WeaponBehavior::WeaponKick() {
    const bool prone = walker && walker->prone;
    const bool gun = meleeSwingDelay <= 0;
    // Zoomed or prone, a gun kicks by its plain settings. Otherwise the upward and sideways kick
    // is 1.75 times as strong, or 2.75 when moving crouched, with half the roll.
    if ((Zoomed() || prone) && gun) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        const float factor = walker && walker->crouched && walker->moving ? 2.75f : 1.75f;
        kickRollAmt = kickRoll * 0.5f;
        kickUpAmt = kickUp * factor;
        kickSideAmt = kickSide * factor;
    }
    const float side = Random::Range(-2 * kickSideAmt, 2 * kickSideAmt);
    // The kick always goes up, by 1.5 to 2 times the amount: a kickUpAmt of 2 gives 3 to 4
    // degrees. Sideways it may go either way.
    const float up = Random::Range(1.5f * kickUpAmt, 2 * kickUpAmt);
    if (!Deadzone()) {
        // The roll goes left or right with equal chance, by at least half the full amount, so it
        // is visible on each shot.
        const float z = Random::value() <= 0.5f ? Random::Range(-kickRollAmt, -0.5f * kickRollAmt)
                                                : Random::Range(0.5f * kickRollAmt, kickRollAmt);
        randZkick = 1.5f * z;
    }
    if (Transform* camera = mainCamTransform.Get()) {
        // The camera is turned only a tenth of the way to the kicked rotation. Lowering x tilts
        // the view upwards.
        kickRotation = Quaternions::FromEuler(camera->localEulerAngles() - Vector3(up, side, 0));
        camera->SetLocalRotation(Quaternions::Slerp(camera->localRotation(), kickRotation, 0.1f));
    }
    SmoothMouseLook* look = MouseLookComponent.Get();
    if (!useViewClimb || Deadzone() || !look) return;
    float climb = 1;
    if (useRecoilIncrease) {
        // Prone halves the climb. Otherwise it grows with the series by the same rule as in
        // SprayDirection, with viewKickIncrease in place of aimDirRecoilIncrease.
        if (walker && walker->prone) climb = 0.5f;
        else if (bulletsJustFired <= shotsBeforeRecoil) climb = 1.2f;
        else climb = std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease);
        look->recoilY += climb / 6 * up * 0.125f * viewClimbUp;
        look->recoilX += climb * 0.5f * (viewClimbRight + side * 0.25f * viewClimbSide);
    } else {
        // Added, not assigned, so the climb of several quick shots adds up in the look component.
        look->recoilY += up * 0.125f * viewClimbUp;
        look->recoilX += viewClimbRight + side * 0.25f * viewClimbSide;
    }
}

void WeaponBehavior::MuzzFlash() {
    const Transform* camera = mainCamTransform.Get();
    // Under water there is neither a light nor muzzle smoke; the flash further down still shows.
    if (!walker || !walker->underwater) {
        if (Light* light = FindOn<Light>(muzzleLightObj.Get())) {
            light->SetEnabled(true);
            light->intensity = 8;
            muzzleLightIntensity_ = 8;
        }
        if (ParticleSystem* smoke = useMuzzleSmoke ? muzzleSmokeParticles.Get() : nullptr; smoke && camera) {
            Color tint = muzzleSmokeColor;
            tint.a = muzzleSmokeAlpha;
            smoke->material.SetColor(tintColor, tint);
            Vector3 at = camera->position();
            // When zoomed, the sideways and upward offsets are left out and the smoke rises in the
            // middle of the view.
            if (!Zoomed()) at += camera->right() * muzzleSmokeOffset.x + camera->up() * muzzleSmokeOffset.y;
            at += camera->forward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
            smoke->transform().SetPosition(at);
            smoke->Emit(static_cast<int>(std::lround(smoke->emission.rateOverTime)));
        }
    }
    // The flag keeps a second smoke routine from starting while one runs; BarrelSmoke clears it at
    // its end and OnDisable clears it if the routine is cut off.
    if (useBarrelSmoke && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive && barrelSmokeParticles) {
        barrelSmokeActive = true;
        StartRoutine(BarrelSmoke(), barrelSmokeRoutine);
    }
    Renderer* flash = muzzleFlash ? muzzleFlash->gameObject().GetComponent<Renderer>() : nullptr;
    if (!flash) return;
    Color colour{1, 1, 1, 1};
    muzzleAlpha_ = Random::Range(0.4f, 0.5f);
    colour.a = muzzleAlpha_;
    flash->material.SetColor(tintColor, colour);
    flash->material.color.a = muzzleAlpha_;  // what the window draws fades with the tint
    // A random turn about the flash's forward axis makes the same picture look different from shot
    // to shot.
    muzzleFlash->SetLocalRotation(muzzleFlash->localRotation() *
                                  Quaternions::AngleAxis(Random::Range(0.0f, 359.9f), Vectors::forward));
    flash->SetEnabled(true);
}

void WeaponBehavior::MuzzleFrame() {
    const float dt = Time::deltaTime();
    if (Renderer* flash = muzzleFlash ? muzzleFlash->gameObject().GetComponent<Renderer>() : nullptr) {
        if (ThirdPerson()) {
            flash->SetEnabled(false);
        } else if (flash->enabled()) {
            // The alpha is kept in a member and written to the material in each frame. At 0 the
            // renderer is switched off, which also ends this branch until the next shot.
            muzzleAlpha_ = std::max(0.0f, muzzleAlpha_ - muzzleFlashReduction * dt);
            Color colour = flash->material.GetColor(tintColor);
            colour.a = muzzleAlpha_;
            flash->material.SetColor(tintColor, colour);
            flash->material.color.a = muzzleAlpha_;
            if (muzzleAlpha_ <= 0) flash->SetEnabled(false);
        }
    }
    if (Light* light = FindOn<Light>(muzzleLightObj.Get()); light && light->enabled()) {
        // The light holds its full strength for muzzleLightDelay seconds and then fades. From 8, a
        // muzzleLightReduction of 100 puts it out in 0.08 seconds.
        if (Now() > shootStartTime + muzzleLightDelay) {
            muzzleLightIntensity_ = std::max(0.0f, muzzleLightIntensity_ - muzzleLightReduction * dt);
            light->intensity = muzzleLightIntensity_;
            if (muzzleLightIntensity_ <= 0) light->SetEnabled(false);
        }
    }
}

Routine WeaponBehavior::BarrelSmoke() {
    // Taken before the wait, so the duration includes it: a barrelSmokeDuration of 2 leaves 1.55
    // seconds of smoke.
    const double start = Time::time();
    co_await WaitForSeconds(0.45);
    while (Time::time() < start + barrelSmokeDuration) {
        const InputControl* input = InputComponent.Get();
        const bool fireHeld = input && input->fireHold;
        if ((walker && walker->sprinting) || (weaponList && weaponList->offhandThrowActive)) break;
        // In steady fire no smoke is sent out. It shows when the trigger is up, during a reload,
        // or when the last shot is more than a tenth of a second old.
        if (!fireHeld || Reloading() || Now() > shootStartTime + 0.1f) {
            ParticleSystem* smoke = barrelSmokeParticles.Get();
            const Transform* camera = mainCamTransform.Get();
            if (smoke && camera) {
                Vector3 at = camera->position();
                if (!Zoomed() || Deadzone())
                    at += camera->right() * barrelSmokeOffset.x + camera->up() * barrelSmokeOffset.y;
                at += camera->forward() * smokeForward + weaponLookDirection * barrelSmokeOffset.z;
                smoke->transform().SetPosition(at);
                if (Time::timeScale() > 0) smoke->Emit(static_cast<int>(std::lround(smoke->emission.rateOverTime)));
            }
        }
        co_await NextFrame();
    }
    barrelSmokeActive = false;
}

Routine WeaponBehavior::SpawnShell() {
    if (shellEjectDelay > 0) co_await WaitForSeconds(shellEjectDelay);
    // The zoomed port is used only when one is set and deadzone aiming is off.
    Transform* eject = Zoomed() && shellEjectPositionZoom && !Deadzone() ? shellEjectPositionZoom.Get()
                                                                          : shellEjectPosition.Get();
    ObjectPool* pool = ObjectPool::Current();
    // Index 0 means that the weapon throws no shells.
    if (!eject || !pool || shellRBPoolIndex == 0) co_return;
    GameObject* shell = pool->Spawn(shellRBPoolIndex, eject->position(), eject->rotation());
    if (!shell) co_return;
    // The shell moves along with the weapon's holder, keeping its place in the world at this
    // moment. The scale is set afterwards because it is relative to the new parent.
    shell->transform().SetParent(eject->parent(), true);
    shell->transform().SetLocalScale(shellScale);
    // Each part varies at random: sideways 0.7 to 1.1 times its setting, upwards 0.6 to 1.1,
    // forwards 0.4 to 0.6.
    const Vector3 local(shellSide * (0.7f + 0.4f * Random::value()), shellUp * (0.6f + 0.5f * Random::value()),
                        shellForward * (0.4f + 0.2f * Random::value()));
    const Vector3 impulse = transform().TransformDirection(local) * shellForce;
    if (EjectedShell* ejected = shell->GetComponent<EjectedShell>()) {
        const Rigidbody* body = shell->GetComponent<Rigidbody>();
        // An impulse divided by the mass is a speed: 0.04 on a shell of 0.02 kilograms gives 2
        // units a second. The lower limit keeps a body of almost no mass from dividing by zero.
        ejected->Eject(impulse / (body ? std::max(body->mass(), 1e-3f) : shellMass));
    }
}

void WeaponBehavior::ThirdPersonFrame() {
    const bool thirdPerson = ThirdPerson();
    // The scale is written only when the view changes.
    if (thirdPerson == thirdpersonState) return;
    thirdpersonState = thirdPerson;
    // The visible body carries the weapon in third person: the first-person model all but vanishes.
    if (GameObject* mesh = weaponMesh.Get()) mesh->transform().SetLocalScale(thirdPerson ? Vector3(0.001f) : startScale_);
}

void WeaponBehavior::AngleFrame() {
    const float dt = Time::smoothDeltaTime();
    if (dt <= 0) return;
    // Each axis eases to its target on its own, in roughly 0.14 seconds, and keeps its speed in
    // gunAngleVel between frames. The return above avoids a step of zero length.
    gunAngles.x = Mathf::SmoothDamp(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14f, dt);
    gunAngles.y = Mathf::SmoothDamp(gunAngles.y, gunAnglesTarget.y, gunAngleVel.y, 0.14f, dt);
    gunAngles.z = Mathf::SmoothDamp(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14f, dt);
    transform().SetLocalEulerAngles(gunAngles);
}

void WeaponBehavior::RollFrame() {
    GameObject* mesh = weaponMesh.Get();
    const float dt = Time::smoothDeltaTime();
    if (!doWeaponRoll || !mesh || Time::timeScale() <= 0 || Time::deltaTime() <= 0 || dt <= 0 || Deadzone()) return;
    const PlayerWalker* w = walker.Get();
    const bool reloading = ironSights && ironSights->reloading;
    const bool gun = meleeSwingDelay <= 0;
    if (w && w->sprinting) rollBobAmt = sprintRollBob;
    else if (!Zoomed() || reloading || !gun) rollBobAmt = walkRollBob;
    else rollBobAmt = zoomRollBob;
    rollSmoothSpeedAmt = Zoomed() && !gun ? 0.2f : rollSmoothSpeed;
    // For fireRate seconds after a shot the blocking roll is dropped, so a weapon that zooms to
    // block swings from its neutral angle.
    weapRollAmt = Now() < shootStartTime + fireRate ? 0 : (zoomIsBlock && Zoomed() ? blockRoll : 0);
    strafeSmoothed = Mathf::Lerp(strafeSmoothed, w ? w->inputX : 0, 7 * dt);
    Transform& meshTransform = mesh->transform();
    const float currentRoll = meshTransform.localEulerAngles().z;
    // DeltaAngle takes the short way round: from 350 to 10 it gives 20, not -340.
    rollNeutralAngle = Mathf::DeltaAngle(currentRoll, initialRollAngle + weapRollAmt);
    // Scales the change to the frame's length, in sixtieths of a second: 1 at 60 frames a second,
    // 2 at 30.
    const float f = 60 * dt;
    float target;
    // Unzoomed, or zoomed to block, the roll also follows the weapon's sway and the player's
    // strafing. Zoomed to aim, it only returns to neutral and the mesh slides back to its starting
    // place.
    if (!Zoomed() || zoomIsBlock) {
        const float side = ironSights ? ironSights->sideOffset : 0;
        target = f * (rollNeutralAngle * rollSmoothSpeedAmt + side * rollSwayAmt - strafeSmoothed * strafeRoll);
    } else {
        target = f * rollNeutralAngle * rollSmoothSpeedAmt;
        meshTransform.SetLocalPosition(Lerp(meshTransform.localPosition(), meshStartPosition_, 0.05f * dt));
    }
    rollRot = Mathf::SmoothDamp(rollRot, target, rollVel, dt, dt);
    Vector3 angles = meshTransform.localEulerAngles();
    // rollRot is a change per frame added to the present roll, not an angle of its own.
    angles.z = currentRoll + rollRot;
    meshTransform.SetLocalEulerAngles(angles);
}

void WeaponBehavior::ShadeFrame() {
    const float dt = Time::smoothDeltaTime();
    if (shadeWeapon && sunLightObj) {
        // The line to the sun is tested only once per updateInterval. In manual mode the test is
        // left out and shaded keeps the value that was set.
        if (!manualShadingMode && Now() > lastUpdate + updateInterval && mainCamTransform) {
            lastUpdate = Now();
            litPos = mainCamTransform->position() - Vectors::up * 0.25f;
            // Anything of bulletMask between a point just below the camera and the sun object puts
            // the weapon in shade.
            shaded = Physics::Linecast(litPos, sunLightObj->transform().position(), bulletMask);
        }
    } else {
        shaded = false;
    }
    const Color target = shaded ? shadeColor : Color{1, 1, 1, 1};
    // Leaves the materials alone once the fade has arrived. For shade the red channel alone
    // decides.
    if (shaded && smoothedColor.r <= shadeColor.r) return;
    if (!shaded && smoothedColor == target) return;
    // Each frame covers this share of what remains, about a twelfth at 60 frames a second, so the
    // colour changes fast at first and then slowly.
    const float t = 5 * dt;
    smoothedColor = {Mathf::Lerp(smoothedColor.r, target.r, t), Mathf::Lerp(smoothedColor.g, target.g, t),
                     Mathf::Lerp(smoothedColor.b, target.b, t), Mathf::Lerp(smoothedColor.a, target.a, t)};
    for (Material* material : materialList) material->SetColor(Material::mainColor, smoothedColor);
}

void WeaponBehavior::PitchFrame() {
    const float scale = Time::timeScale();
    if (otherfx) otherfx->pitch = scale;
    // Each shot's random pitch is kept and multiplied by the time scale: 0.98 at quarter speed
    // gives 0.245. The other sounds take the scale alone.
    if (firePlayer) firePlayer->pitch = firePitch * scale;
    if (aSource2) aSource2->pitch = firePitch * scale;
}

void WeaponBehavior::FireModeFrame(const Inputs& in) {
    const bool pressed = in.fireModePress || in.padUpPress;
    if (!pressed) {
        // The latch makes a held button switch once; letting go opens it again.
        fireModeLatch_ = false;
        return;
    }
    if (fireModeLatch_ || !canShoot || Reloading() || SprintFraction(0.35f)) return;
    fireModeLatch_ = true;
    // A burst under way is dropped, so it does not go on in the new mode.
    burstState = false;
    burstShotsFired = 0;
    if (!fireModeSelectable) return;
    const bool pellets = projectileCount >= 2;
    // The modes go round from single to burst to automatic and back when burstAndAuto is set.
    // Without it, single shots alternate with whatever burstFire selects.
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto) burstFire = true;
        muzzleFlashReduction = pellets ? 2.0f : 6.5f;
    } else if (burstAndAuto && burstFire) {
        burstFire = false;
    } else {
        semiAuto = true;
        muzzleFlashReduction = pellets ? 2.0f : 3.5f;
    }
    if (otherfx && !noammoSnd.empty()) otherfx->PlayOneShot(noammoSnd, 1);
}

void WeaponBehavior::LightFrame(const Inputs& in) {
    if (!useLight) return;
    if (spot && lightBaseObj) {
        // The spot copies the rotation of its base in each frame, switched on or not, so it
        // already points the right way when it is turned on.
        Quaternion rotation = lightBaseObj->rotation();
        if (flipLightFacing) rotation = rotation * Quaternions::AngleAxis(180, Vectors::up);
        spot->transform().SetRotation(rotation);
    }
    if (in.flashlightPress || (useZoomSwitch && in.zoomPress)) {
        if (otherfx && !noammoSnd.empty()) otherfx->PlayOneShot(noammoSnd, 1);
        lightOn = !lightOn;
        ApplyLight();
    }
}

void WeaponBehavior::ApplyLight() {
    if (!useLight) return;
    // Brings the cone, the spot and the point light into line with lightOn. It runs at the start,
    // on each weapon change and after each switch.
    if (lightConeMesh) lightConeMesh->SetActive(lightOn);
    if (spot) spot->SetEnabled(lightOn);
    if (point) point->SetEnabled(lightOn);
}

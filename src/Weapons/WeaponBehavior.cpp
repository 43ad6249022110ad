#include "Weapons/WeaponBehavior.h"

// The weapon: its fields, life, the rig it reads and the frame. Firing and hits, the magazine and
// reload, and the presentation are in WeaponBehaviorFiring.cpp, WeaponBehaviorReload.cpp and
// WeaponBehaviorPresentation.cpp.

#include <algorithm>
#include <string>

#include "Menus/Session/PhysicsLayers.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/Renderer.h"
#include "Weapons/CameraControl.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"
#include "Weapons/detail/WeaponBehaviorShared.h"

using namespace Platform;
using namespace WeaponBehaviorDetail;

SNIPER_COMPONENT(WeaponBehavior);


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
    const auto count = Range::AtLeast(0);
    binder("isBulletTime", isBulletTime)("unarmed", unarmed)("weaponNumber", weaponNumber, count)("damage", damage)(
        "force", force)("range", range)("fireRate", fireRate)("projectileCount", projectileCount, Range{1, 100})(
        "projectilePoolIndex", projectilePoolIndex, count)("hitCount", hitCount, count)("semiAuto", semiAuto)(
        "fireModeSelectable", fireModeSelectable)("burstFire", burstFire)("burstAndAuto", burstAndAuto)(
        "burstShots", burstShots, Range{1, 100})("burstShotsFired", burstShotsFired, count)("burstState", burstState)(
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
    // Rounds stay far below the int range, so that sums of them cannot overflow.
    const Range rounds{0, 1'000'000};
    binder("ammo", ammo, rounds)("bulletsLeft", bulletsLeft, rounds)("bulletsPerClip", bulletsPerClip, rounds)(
        "bulletsToReload", bulletsToReload, rounds)("maxAmmo", maxAmmo, rounds)("doReload", doReload)(
        "nonReloadWeapon", nonReloadWeapon)("bulletsNeeded", bulletsNeeded, rounds)(
        "bulletsReloaded", bulletsReloaded, rounds)(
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
        "useRecoilIncrease", useRecoilIncrease)("shotsBeforeRecoil", shotsBeforeRecoil, Range::AtLeast(0))("muzzleFlash", muzzleFlash)(
        "muzzleLightObj", muzzleLightObj)("muzzleLightDelay", muzzleLightDelay)(
        "muzzleLightReduction", muzzleLightReduction)("muzzleFlashColor", muzzleFlashColor)(
        "useMuzzleSmoke", useMuzzleSmoke)("muzzleSmokeParticles", muzzleSmokeParticles)(
        "muzzleSmokeOffset", muzzleSmokeOffset)("muzzleSmokeColor", muzzleSmokeColor)(
        "muzzleSmokeAlpha", muzzleSmokeAlpha)("useBarrelSmoke", useBarrelSmoke)("barrelSmokeShots", barrelSmokeShots, Range::AtLeast(0))(
        "barrelSmokeParticles", barrelSmokeParticles)("barrelSmokeOffset", barrelSmokeOffset)(
        "barrelSmokeDuration", barrelSmokeDuration)("spawnShell", spawnShell)("shellRBPoolIndex", shellRBPoolIndex, Range::AtLeast(0))(
        "shellEjectPosition", shellEjectPosition)("shellEjectPositionZoom", shellEjectPositionZoom)(
        "shellScale", shellScale)("shellEjectDelay", shellEjectDelay)("shellForce", shellForce)("shellUp", shellUp)(
        "shellSide", shellSide)("shellForward", shellForward)("shellRotateUp", shellRotateUp)(
        "shellRotateSide", shellRotateSide)("shellDuration", shellDuration)("shadeWeapon", shadeWeapon)(
        "manualShadingMode", manualShadingMode)("sunLightObj", sunLightObj)("shadeColor", shadeColor)(
        "ignoreMeshShading", ignoreMeshShading)("updateInterval", updateInterval)("useLight", useLight)(
        "lightBaseObj", lightBaseObj)("flipLightFacing", flipLightFacing)("useZoomSwitch", useZoomSwitch)(
        "lightOn", lightOn)("lightConeMesh", lightConeMesh)("spot", spot)("point", point)(
        "pointRange2Cam", pointRange2Cam)("pointRange1Cam", pointRange1Cam)("fireVol", fireVol);
    const auto sound = AssetKind::Sound;
    binder("fireSnd", fireSnd, sound)("meleeSnd", meleeSnd, sound)("reloadSnd", reloadSnd, sound)(
        "reloadLastSnd", reloadLastSnd, sound)("noammoSnd", noammoSnd, sound)("readySnd", readySnd, sound)(
        "pullSnd", pullSnd, sound)("blockSound", blockSound, sound);
    // presentation state
    binder("sprintAnimState", sprintAnimState)("sprintState", sprintState)("hideAnimState", hideAnimState)(
        "thirdpersonState", thirdpersonState)("gunAngles", gunAngles)("gunAnglesTarget", gunAnglesTarget)(
        "rollRot", rollRot)("weapRollAmt", weapRollAmt)("strafeSmoothed", strafeSmoothed)(
        "kickRotation", kickRotation)("kickUpAmt", kickUpAmt)("kickSideAmt", kickSideAmt)("kickRollAmt", kickRollAmt)(
        "randZkick", randZkick)("bulletsJustFired", bulletsJustFired, Range::AtLeast(0))("muzzleFlashReduction", muzzleFlashReduction)(
        "barrelSmokeActive", barrelSmokeActive)("smoothedColor", smoothedColor)("shaded", shaded)(
        "firePitch", firePitch);
    binder.Operation("Fire", this, &WeaponBehavior::Fire)
        .Operation("CheckForReload", this, &WeaponBehavior::CheckForReload)
        .Operation("InitializeWeapon", this, &WeaponBehavior::InitializeWeapon);
}

// ---------------------------------------------------------------------------------------------
// Life

void WeaponBehavior::Awake() { instance = this; }

void WeaponBehavior::Start() {
    BindReferences();
    ammo = std::clamp(ammo, 0, maxAmmo);
    bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
    bulletsLeft = meleeSwingDelay > 0 ? bulletsPerClip : std::clamp(bulletsLeft, 0, bulletsPerClip);
    liquidMask = LayerMask::Without(bulletMask, PhysicsLayer::Water);
    shotSpreadAmt = shotSpread;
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

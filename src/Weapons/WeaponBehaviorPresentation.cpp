#include "Weapons/WeaponBehavior.h"

// The weapon: presentation (draw, sprint pose, kick, muzzle flash, smoke, shells, roll, light).

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/Renderer.h"
#include "Weapons/InputControl.h"
#include "Weapons/SmoothMouseLook.h"
#include "Weapons/detail/WeaponBehaviorShared.h"

using namespace Platform;
using namespace WeaponBehaviorDetail;

// ---------------------------------------------------------------------------------------------
// Presentation

void WeaponBehavior::PlayDraw() {
    gunAngles = gunAnglesTarget;
    if (Stepwise())
        if (Animation* mesh = MeshAnimation()) {
            if (mesh->GetState("Ready")) mesh->SetNormalizedTime("Ready", 1);
            if (mesh->GetState("Fire")) mesh->SetNormalizedTime("Fire", 1);
        }
    if (weaponList && weaponList->offhandThrowActive) {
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
            recoveryTime = Now();
            sprintState = true;
        }
        canShoot = true;
        return;
    }
    const bool reloadingNoLeave = ironSights && ironSights->reloading && !w->sprintReload;
    const bool gun = meleeSwingDelay <= 0;
    hideAnimState = w->hideWeapon;
    if (w->hideWeapon) CancelWeaponPull();
    const bool outOfSprint = w->hideWeapon || !(w->sprinting || w->prone) || reloadingNoLeave || w->crouched ||
                             (Zoomed() && gun) || (w->jumping && !w->grounded) || w->fallingDistance > 0.75f ||
                             (in.fireHold && !w->prone) || !w->moving;
    if (outOfSprint) {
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
    if (lower != sprintAnimState) return;  // sprintAnimState is true while the pose is raised
    sprintAnimState = !lower;
    Animation* own = weaponAnimation.Get();
    const std::string clip = PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    AnimationState* state = own ? own->GetState(clip) : nullptr;
    if (!state) return;
    const float speed = PistolSprintAnim ? 4.0f : 2.0f;
    state->speed = lower ? -speed : speed;
    const float t = state->normalizedTime();
    state->SetNormalizedTime(lower ? std::min(t, 1.0f) : std::max(t, 0.0f));
    own->CrossFade(clip, 0.35f);
}

void WeaponBehavior::WeaponKick() {
    const bool prone = walker && walker->prone;
    const bool gun = meleeSwingDelay <= 0;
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
    const float up = Random::Range(1.5f * kickUpAmt, 2 * kickUpAmt);
    if (!Deadzone()) {
        const float z = Random::value() <= 0.5f ? Random::Range(-kickRollAmt, -0.5f * kickRollAmt)
                                                : Random::Range(0.5f * kickRollAmt, kickRollAmt);
        randZkick = 1.5f * z;
    }
    if (Transform* camera = mainCamTransform.Get()) {
        kickRotation = Quaternions::FromEuler(camera->localEulerAngles() - Vector3(up, side, 0));
        camera->SetLocalRotation(Quaternions::Slerp(camera->localRotation(), kickRotation, 0.1f));
    }
    SmoothMouseLook* look = MouseLookComponent.Get();
    if (!useViewClimb || Deadzone() || !look) return;
    float climb = 1;
    if (useRecoilIncrease) {
        if (walker && walker->prone) climb = 0.5f;
        else if (bulletsJustFired <= shotsBeforeRecoil) climb = 1.2f;
        else climb = std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease);
        look->recoilY += climb / 6 * up * 0.125f * viewClimbUp;
        look->recoilX += climb * 0.5f * (viewClimbRight + side * 0.25f * viewClimbSide);
    } else {
        look->recoilY += up * 0.125f * viewClimbUp;
        look->recoilX += viewClimbRight + side * 0.25f * viewClimbSide;
    }
}

void WeaponBehavior::MuzzFlash() {
    const Transform* camera = mainCamTransform.Get();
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
            if (!Zoomed()) at += camera->right() * muzzleSmokeOffset.x + camera->up() * muzzleSmokeOffset.y;
            at += camera->forward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
            smoke->transform().SetPosition(at);
            smoke->Emit(static_cast<int>(std::lround(smoke->emission.rateOverTime)));
        }
    }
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
            muzzleAlpha_ = std::max(0.0f, muzzleAlpha_ - muzzleFlashReduction * dt);
            Color colour = flash->material.GetColor(tintColor);
            colour.a = muzzleAlpha_;
            flash->material.SetColor(tintColor, colour);
            flash->material.color.a = muzzleAlpha_;
            if (muzzleAlpha_ <= 0) flash->SetEnabled(false);
        }
    }
    if (Light* light = FindOn<Light>(muzzleLightObj.Get()); light && light->enabled()) {
        if (Now() > shootStartTime + muzzleLightDelay) {
            muzzleLightIntensity_ = std::max(0.0f, muzzleLightIntensity_ - muzzleLightReduction * dt);
            light->intensity = muzzleLightIntensity_;
            if (muzzleLightIntensity_ <= 0) light->SetEnabled(false);
        }
    }
}

Routine WeaponBehavior::BarrelSmoke() {
    const double start = Time::time();
    co_await WaitForSeconds(0.45);
    while (Time::time() < start + barrelSmokeDuration) {
        const InputControl* input = InputComponent.Get();
        const bool fireHeld = input && input->fireHold;
        if ((walker && walker->sprinting) || (weaponList && weaponList->offhandThrowActive)) break;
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
    Transform* eject = Zoomed() && shellEjectPositionZoom && !Deadzone() ? shellEjectPositionZoom.Get()
                                                                          : shellEjectPosition.Get();
    ObjectPool* pool = ObjectPool::Current();
    if (!eject || !pool || shellRBPoolIndex == 0) co_return;
    GameObject* shell = pool->Spawn(shellRBPoolIndex, eject->position(), eject->rotation());
    if (!shell) co_return;
    shell->transform().SetParent(eject->parent(), true);
    shell->transform().SetLocalScale(shellScale);
    const Vector3 local(shellSide * (0.7f + 0.4f * Random::value()), shellUp * (0.6f + 0.5f * Random::value()),
                        shellForward * (0.4f + 0.2f * Random::value()));
    const Vector3 impulse = transform().TransformDirection(local) * shellForce;
    if (EjectedShell* ejected = shell->GetComponent<EjectedShell>()) {
        const Rigidbody* body = shell->GetComponent<Rigidbody>();
        ejected->Eject(impulse / (body ? std::max(body->mass(), 1e-3f) : shellMass));
    }
}

void WeaponBehavior::ThirdPersonFrame() {
    const bool thirdPerson = ThirdPerson();
    if (thirdPerson == thirdpersonState) return;
    thirdpersonState = thirdPerson;
    // The visible body carries the weapon in third person: the first-person model all but vanishes.
    if (GameObject* mesh = weaponMesh.Get()) mesh->transform().SetLocalScale(thirdPerson ? Vector3(0.001f) : startScale_);
}

void WeaponBehavior::AngleFrame() {
    const float dt = Time::smoothDeltaTime();
    if (dt <= 0) return;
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
    weapRollAmt = Now() < shootStartTime + fireRate ? 0 : (zoomIsBlock && Zoomed() ? blockRoll : 0);
    strafeSmoothed = Mathf::Lerp(strafeSmoothed, w ? w->inputX : 0, 7 * dt);
    Transform& meshTransform = mesh->transform();
    const float currentRoll = meshTransform.localEulerAngles().z;
    rollNeutralAngle = Mathf::DeltaAngle(currentRoll, initialRollAngle + weapRollAmt);
    const float f = 60 * dt;
    float target;
    if (!Zoomed() || zoomIsBlock) {
        const float side = ironSights ? ironSights->sideOffset : 0;
        target = f * (rollNeutralAngle * rollSmoothSpeedAmt + side * rollSwayAmt - strafeSmoothed * strafeRoll);
    } else {
        target = f * rollNeutralAngle * rollSmoothSpeedAmt;
        meshTransform.SetLocalPosition(Lerp(meshTransform.localPosition(), meshStartPosition_, 0.05f * dt));
    }
    rollRot = Mathf::SmoothDamp(rollRot, target, rollVel, dt, dt);
    Vector3 angles = meshTransform.localEulerAngles();
    angles.z = currentRoll + rollRot;
    meshTransform.SetLocalEulerAngles(angles);
}

void WeaponBehavior::ShadeFrame() {
    const float dt = Time::smoothDeltaTime();
    if (shadeWeapon && sunLightObj) {
        if (!manualShadingMode && Now() > lastUpdate + updateInterval && mainCamTransform) {
            lastUpdate = Now();
            litPos = mainCamTransform->position() - Vectors::up * 0.25f;
            shaded = Physics::Linecast(litPos, sunLightObj->transform().position(), bulletMask);
        }
    } else {
        shaded = false;
    }
    const Color target = shaded ? shadeColor : Color{1, 1, 1, 1};
    if (shaded && smoothedColor.r <= shadeColor.r) return;
    if (!shaded && smoothedColor == target) return;
    const float t = 5 * dt;
    smoothedColor = {Mathf::Lerp(smoothedColor.r, target.r, t), Mathf::Lerp(smoothedColor.g, target.g, t),
                     Mathf::Lerp(smoothedColor.b, target.b, t), Mathf::Lerp(smoothedColor.a, target.a, t)};
    for (Material* material : materialList) material->SetColor(Material::mainColor, smoothedColor);
}

void WeaponBehavior::PitchFrame() {
    const float scale = Time::timeScale();
    if (otherfx) otherfx->pitch = scale;
    if (firePlayer) firePlayer->pitch = firePitch * scale;
    if (aSource2) aSource2->pitch = firePitch * scale;
}

void WeaponBehavior::FireModeFrame(const Inputs& in) {
    const bool pressed = in.fireModePress || in.padUpPress;
    if (!pressed) {
        fireModeLatch_ = false;
        return;
    }
    if (fireModeLatch_ || !canShoot || Reloading() || SprintFraction(0.35f)) return;
    fireModeLatch_ = true;
    burstState = false;
    burstShotsFired = 0;
    if (!fireModeSelectable) return;
    const bool pellets = projectileCount >= 2;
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
    if (lightConeMesh) lightConeMesh->SetActive(lightOn);
    if (spot) spot->SetEnabled(lightOn);
    if (point) point->SetEnabled(lightOn);
}

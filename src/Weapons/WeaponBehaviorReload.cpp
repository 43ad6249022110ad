#include "Weapons/WeaponBehavior.h"

// The weapon: ammunition, the magazine and reload.

#include <cmath>
#include <string>

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Render/Camera.h"
#include "Weapons/InputControl.h"
#include "Weapons/detail/WeaponBehaviorShared.h"

using namespace Platform;
using namespace WeaponBehaviorDetail;

// ---------------------------------------------------------------------------------------------
// Ammunition and reload

void WeaponBehavior::ReloadFrame(const Inputs& in) {
    if (Time::timeScale() <= 0 || Time::deltaTime() <= 0) return;
    if (!doReload && !nonReloadWeapon && ammo < 1 && walker) walker->hideWeapon = true;
    const bool alive = !playerController || playerController->hitPoints >= 1;
    if (unarmed || !alive) return;
    const float now = Now();
    lastReload = now < reloadLastStartTime + reloadLastTime;
    if (doReload && !meleeActive) {
        const bool sprintingOff = walker && walker->sprinting && walker->moving && !walker->sprintReload && !in.fireHold;
        const bool fireBreaksSteps = in.fireHold && Stepwise() && 2 * bulletsToReload <= bulletsReloaded && StepWaitOver();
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
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = forgottenTime;
        PlayMesh("Neutral", 1.5f, 0.35f, false);
    }
    EndCameraMotions();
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
    return bulletsLeft < 1 && now - shootStartTime > fireRate && (canShoot || (walker && walker->sprintReload)) &&
           ammo > 0 && !Reloading() && !Switching() && !Hidden() && now > startTime + readyTimeAmt;
}

void WeaponBehavior::StartReload() {
    StartRoutine(Reload(), reloadRoutine);
    if (Animation* mesh = MeshAnimation()) {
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
    if (Reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip || Now() - shootStartTime <= fireRate ||
        fireHeld)
        return false;
    sprintReloadState = true;
    StartRoutine(Reload(), reloadRoutine);
    return true;
}

void WeaponBehavior::CompleteMagazine() {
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
    StopRoutine(reloadRoutine);
    if (ironSights) ironSights->reloading = false;
    if (otherfx) otherfx->SetClip(std::string_view{});
}

Routine WeaponBehavior::Reload() {
    if (meleeActive || Hidden() || Time::timeSinceLevelLoad() <= 2) co_return;
    const bool sprinting = walker && walker->sprinting &&
                           (std::abs(walker->inputX) > 0.75f || std::abs(walker->inputY) > 0.75f) &&
                           !walker->sprintReload;
    if (sprinting || ammo <= 0) {
        onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
        co_return;
    }
    if (playerController) playerController->zoomed = false;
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
    if (!stepwise || bulletsReloaded > 0) {
        onReloadingWeapon.Raise(true);
        co_await WaitForSeconds(reloadTime);
        onReloadingWeapon.Raise(false);
    }
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!stepwise) {
        if (ironSights) ironSights->reloading = false;
        CompleteMagazine();
    } else {
        const int step = bulletsToReload;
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
        if (bulletsNeeded <= 0) {
            if (ironSights) ironSights->reloading = false;
            bulletsReloaded = 0;
            co_return;
        }
        StartRoutine(Reload(), reloadRoutine);  // the next step
        AudioSource* source = otherfx.Get();
        std::string clip;
        if (bulletsNeeded > step && ammo > 0) {
            clip = reloadSnd;
            if (Animation* mesh = MeshAnimation()) mesh->SetSpeed("Reload", shellRldAnimSpeed);
        } else {
            clip = reloadLastSnd;
            if (Animation* mesh = MeshAnimation()) mesh->SetSpeed("Reload", 1);
            reloadLastStartTime = Now();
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
        reloadEndTime = Now();
    }
    onBulletsUpdate.Raise(bulletsPerClip, bulletsLeft);
}

#include "Platform/FirstPerson/PlayerController.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/FirstPersonInput.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/FirstPerson/PlayerWalker.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/FirstPerson/WeaponList.h"

namespace Platform {

SNIPER_COMPONENT(PlayerController);

void PlayerController::Bind(Binder& binder) {
    binder("hitPoints", hitPoints)("maximumHitPoints", maximumHitPoints)("invulnerable", invulnerable)(
        "zoomed", zoomed)("restarting", restarting)("rigDetached", rigDetached)("lastHitTime", lastHitTime)(
        "weaponCamera", weaponCamera)("weaponObj", weaponObj)("weaponPivot", weaponPivot)(
        "crosshairNormal", crosshairNormal)("crosshairTarget", crosshairTarget)(
        "crosshairOnTarget", crosshairOnTarget)("walker", walker)("ironSights", ironSights)(
        "weaponList", weaponList)("impactEffects", impactEffects)("onDie", onDie)("dead", dead_);
    using Damage = void (PlayerController::*)(float);
    binder.Operation("ApplyDamage", this, static_cast<Damage>(&PlayerController::ApplyDamage))
        .Operation("StampHitTime", this, &PlayerController::StampHitTime)
        .Operation("UpdateCrosshair", this, &PlayerController::UpdateCrosshair);
}

void PlayerController::Awake() {
    FillFromRig(walker, *this);
    FillFromRig(ironSights, *this);
    FillFromRig(weaponList, *this);
    FillFromRig(impactEffects, *this);
    input_ = dynamic_cast<Component*>(FindInRig<FirstPersonInput>(*this));
}

void PlayerController::Update() {
    if (const FirstPersonInput* source = input()) zoomed = source->ZoomHeld() && ZoomAllowed();
}

FirstPersonInput* PlayerController::input() const { return dynamic_cast<FirstPersonInput*>(input_.Get()); }

bool PlayerController::ZoomAllowed() const {
    if (dead_ || restarting) return false;
    if (ironSights && ironSights->reloading) return false;
    if (weaponList && weaponList->switching) return false;
    if (walker && walker->hideWeapon) return false;
    return true;
}

void PlayerController::ApplyDamage(float damage) {
    if (invulnerable || dead_ || damage <= 0) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    onPlayerHit.Raise(healthFill());
    if (hitPoints <= 0) Die();
}

void PlayerController::ApplyDamage(float damage, Transform*, bool) { ApplyDamage(damage); }

void PlayerController::StampHitTime() { lastHitTime = Time::time(); }

void PlayerController::UpdateCrosshair(bool onTarget) {
    crosshairOnTarget = onTarget;
    if (crosshairNormal) crosshairNormal->SetActive(!onTarget);
    if (crosshairTarget) crosshairTarget->SetActive(onTarget);
}

float PlayerController::healthFill() const {
    if (maximumHitPoints <= 0) return 0;
    return std::clamp(hitPoints / maximumHitPoints, 0.0f, 1.0f);
}

void PlayerController::Die() {
    dead_ = true;
    zoomed = false;
    onPlayerDeath.Raise();
    onDie.Invoke();
}

} // namespace Platform

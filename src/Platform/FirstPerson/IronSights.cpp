#include "Platform/FirstPerson/IronSights.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/FirstPersonWeapon.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/RigSearch.h"
#include "Platform/FirstPerson/WeaponList.h"
#include "Platform/Render/Camera.h"

namespace Platform {

SNIPER_COMPONENT(IronSights);

void IronSights::Bind(Binder& binder) {
    binder("defaultFov", defaultFov)("zoomSpeed", zoomSpeed)("reloading", reloading)("gunPositionX", gunPositionX)(
        "mainCamera", mainCamera)("playerController", playerController)("rollReturnSpeed", rollReturnSpeed)(
        "swimRollReturnSpeed", swimRollReturnSpeed)("walkStrafeRoll", walkStrafeRoll)(
        "sprintStrafeRoll", sprintStrafeRoll)("lookRoll", lookRoll)("swimLookRoll", swimLookRoll)(
        "bulletTimeLookRoll", bulletTimeLookRoll)("bobHeight", bobHeight)("bobAmounts", bobAmounts)(
        "sideOffset", sideOffset)("raiseOffset", raiseOffset)("jumpDip", jumpDip);
}

void IronSights::Awake() {
    FillFromRig(playerController, *this);
    if (!mainCamera) mainCamera = GetComponentInParent<Camera>(true);
}

void IronSights::Start() {
    // The main camera may be tagged only once the whole scene is up.
    if (!mainCamera) mainCamera = Camera::main();
}

void IronSights::Update() {
    Camera* camera = mainCamera.Get();
    if (!camera) return;
    const float target = TargetFov();
    const float share = std::min(1.0f, zoomSpeed * Time::deltaTime());
    camera->fieldOfView += (target - camera->fieldOfView) * share;
    if (std::abs(camera->fieldOfView - target) < 0.01f) camera->fieldOfView = target;
}

float IronSights::TargetFov() const {
    if (!Zoomed()) return defaultFov;
    const WeaponList* weapons = playerController->weaponList.Get();
    const FirstPersonWeapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr;
    return weapon ? weapon->ZoomFieldOfView() : defaultFov;
}

bool IronSights::Zoomed() const {
    const PlayerController* controller = playerController.Get();
    return controller && controller->zoomed;
}

} // namespace Platform

#include "Weapons/WeaponBehavior.h"

// The weapon: what a shot fired now would do, for the player's aids (it changes nothing).

#include "Platform/Core/Transform.h"

using namespace Platform;

Ray WeaponBehavior::AimRay() const {
    const Transform* camera = mainCamTransform.Get();
    const Transform& weapon = myTransform ? *myTransform : transform();
    // SprayDirection with no spread: the weapon's own forward.
    const Vector3 forward = weapon.TransformDirection({0, 0, 1});
    const Vector3 along = Deadzone() ? weaponLookDirection + forward : forward;
    return Ray{camera ? camera->position() : weapon.position(), Normalized(along)};
}

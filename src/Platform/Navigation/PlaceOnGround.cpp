#include "Platform/Navigation/PlaceOnGround.h"

#include "Platform/Core/Binder.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Physics.h"

SNIPER_COMPONENT_NAMED(Platform::PlaceOnGround, "PlaceOnGround");

namespace Platform {

void PlaceOnGround::Bind(Binder& binder) {
    binder("offset", offset)("groundLayers", groundLayers);
    binder.Operation("Place", this, &PlaceOnGround::Place);
}

void PlaceOnGround::Awake() { Place(); }

bool PlaceOnGround::GroundHeight(const Vector3& at, int layers, float& height) {
    RaycastHit hit;
    const Vector3 from{at.x, at.y + searchHeight, at.z};
    if (!Physics::Raycast(from, Vector3{0, -1, 0}, hit, 2 * searchHeight, layers, QueryTrigger::Ignore)) return false;
    height = hit.point.y;
    return true;
}

bool PlaceOnGround::Place() {
    Transform& self = transform();
    const Vector3 at = self.position();
    float ground = 0;
    if (!GroundHeight(at, groundLayers, ground)) return false;
    self.SetPosition({at.x, ground + offset, at.z});
    return true;
}

} // namespace Platform

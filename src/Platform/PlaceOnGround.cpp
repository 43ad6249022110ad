#include "Platform/PlaceOnGround.h"

#include "Platform/Binder.h"
#include "Platform/GameObject.h"
#include "Platform/Physics.h"
#include "Platform/Transform.h"

SNIPER_COMPONENT_NAMED(Platform::PlaceOnGround, "PlaceOnGround");

namespace Platform {

void PlaceOnGround::Bind(Binder& binder) {
    binder("offset", offset)("groundLayers", groundLayers);
    binder.Operation("Place", this, &PlaceOnGround::Place);
}

void PlaceOnGround::Awake() { Place(); }

bool PlaceOnGround::Place() {
    Transform& self = transform();
    const Vector3 at = self.position();
    RaycastHit hit;
    const Vector3 from{at.x, at.y + searchHeight, at.z};
    if (!Physics::Raycast(from, Vector3{0, -1, 0}, hit, 2 * searchHeight, groundLayers, QueryTrigger::Ignore))
        return false;
    self.SetPosition({at.x, hit.point.y + offset, at.z});
    return true;
}

} // namespace Platform

#include "Platform/Physics/detail/TriggerTerrainTouch.h"

#include <BulletCollision/CollisionDispatch/SphereTriangleDetector.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>

#include "Platform/Physics/detail/BulletWorld.h"

namespace Platform::detail {
namespace {

/// Tests triangles until one touches the sphere; the rest of a walk then costs next to nothing.
struct FirstTouch final : btTriangleCallback {
    FirstTouch(btSphereShape& sphere, const btVector3& centre, btScalar offset)
        : sphere(sphere), centre(centre), offset(offset) {}
    btSphereShape& sphere;
    btVector3 centre;  // in the tile's frame
    btScalar offset;
    bool touched = false;

    void processTriangle(btVector3* corners, int, int) override {
        if (touched) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        SphereTriangleDetector detector(&sphere, &triangle, offset);
        btVector3 point, normal;
        btScalar gap = 0, timeOfImpact = 0;
        touched = detector.collide(centre, point, normal, gap, timeOfImpact, offset) && gap <= offset;
    }
};

bool IsTrigger(const btCollisionObject* object) {
    const BulletEntry* entry = BulletWorld::EntryOf(object);
    return entry && entry->kind == BulletEntry::Kind::Collider && entry->trigger;
}

bool IsTerrainTile(const btCollisionObject* object) {
    const BulletEntry* entry = BulletWorld::EntryOf(object);
    return entry && entry->kind == BulletEntry::Kind::Collider &&
           object->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
}

bool IsSphereTrigger(const btCollisionObject* object) {
    return IsTrigger(object) && object->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

} // namespace

bool TriggerTerrainTouch::Applies(const btCollisionObject* a, const btCollisionObject* b,
                                  const btCollisionObject*& sphere, const btCollisionObject*& tile) {
    if (IsSphereTrigger(a) && IsTerrainTile(b)) {
        sphere = a;
        tile = b;
        return true;
    }
    if (IsSphereTrigger(b) && IsTerrainTile(a)) {
        sphere = b;
        tile = a;
        return true;
    }
    return false;
}

bool TriggerTerrainTouch::Touches(const btCollisionObject& sphere, const btCollisionObject& tile, btScalar contactOffset) {
    auto& sphereShape = *static_cast<btSphereShape*>(const_cast<btCollisionShape*>(sphere.getCollisionShape()));
    const auto& field = *static_cast<const btHeightfieldTerrainShape*>(tile.getCollisionShape());
    const btVector3 centre = tile.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    const btScalar reach = sphereShape.getRadius() + contactOffset;
    FirstTouch touch(sphereShape, centre, contactOffset);

    // The column through the point of the tile nearest the centre first (the tile's frame is centred
    // on its box), then everything within reach.
    btVector3 low, high;
    field.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 nearest(std::clamp(centre.x(), low.x(), high.x()), centre.y(), std::clamp(centre.z(), low.z(), high.z()));
    const btVector3 vertical(0, reach, 0);
    field.processAllTriangles(&touch, nearest - vertical, nearest + vertical);
    if (!touch.touched) {
        const btVector3 around(reach, reach, reach);
        field.processAllTriangles(&touch, centre - around, centre + around);
    }
    return touch.touched;
}

} // namespace Platform::detail

#pragma once
#include <btBulletDynamicsCommon.h>

namespace Platform::detail {

/// Whether a trigger sphere touches a tile of a terrain, answered without contact points: a trigger
/// only needs to know that it overlaps. The physics library's own sphere-triangle test runs over the
/// tile's triangles within reach and stops at the first that touches, starting with the triangles
/// under the point of the tile nearest the sphere's centre, where the ground almost always is. The
/// library's contact generation would instead work out and cache points against every triangle under
/// the sphere, each step (hundreds for a sensing sphere of 25 m).
class TriggerTerrainTouch {
public:
    /// The pair is a trigger sphere (its own object) and a terrain tile, in either order: sets sphere
    /// and tile to them.
    static bool Applies(const btCollisionObject* a, const btCollisionObject* b, const btCollisionObject*& sphere,
                        const btCollisionObject*& tile);
    /// The sphere comes within contactOffset of one of the tile's triangles (the library's test and
    /// margin for a contact that the world reports as touching).
    static bool Touches(const btCollisionObject& sphere, const btCollisionObject& tile, btScalar contactOffset);
};

} // namespace Platform::detail

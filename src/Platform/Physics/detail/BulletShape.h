#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Physics/detail/HeightFieldRay.h"

class btHeightfieldTerrainShape;

namespace Platform::detail {

/// One collider's Bullet shape, sized for the object's world scale, with the data Bullet reads
/// from (triangles, heights) kept alive beside it.
class BulletShape {
public:
    enum class Kind { None, Box, Sphere, Capsule, ConvexHull, Mesh, Terrain };

    BulletShape();
    ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    /// center is in the object's local (unscaled) space; sizes are already scaled.
    void MakeBox(const Vector3& center, const Vector3& halfExtents);
    void MakeSphere(const Vector3& center, float radius);
    /// height is the whole length, caps included; axis 0 = X, 1 = Y, 2 = Z.
    void MakeCapsule(const Vector3& center, float radius, float height, int axis);
    void MakeConvexHull(std::span<const Vector3> vertices, const Vector3& scale);
    /// Keeps the triangle tree when only the scale changed.
    void MakeMesh(std::span<const Vector3> vertices, std::span<const int> indices, const Vector3& scale,
                  bool geometryChanged);
    /// heights are 0..1 of size.y, resolution x resolution samples row by row. The field is cut into
    /// tiles of its own, each with tight bounds, so that the broadphase and the rays through it are
    /// not dominated by one box as big as the map.
    void MakeTerrain(std::span<const float> heights, int resolution, const Vector3& size, const Vector3& scale,
                     bool geometryChanged);
    /// No shape (bad data): the collider stays out of the world.
    void Clear();

    /// One Bullet shape and where it sits in the collider's frame; a terrain has one per tile.
    struct Part {
        btCollisionShape* shape;
        btTransform offset;
    };

    Kind kind() const { return kind_; }
    /// The shape (the first tile of a terrain); nullptr when there is none.
    btCollisionShape* shape() const { return parts_.empty() ? nullptr : parts_.front().shape; }
    const std::vector<Part>& parts() const { return parts_; }
    /// The local point (object space, before scale) the Bullet shape is centred on.
    const Vector3& center() const { return center_; }
    /// Meshes and terrains: they cannot join a moving body's compound.
    bool concave() const { return kind_ == Kind::Mesh || kind_ == Kind::Terrain; }
    /// Solid shapes, for which a cast starting inside reports nothing.
    bool convex() const { return kind_ == Kind::Box || kind_ == Kind::Sphere || kind_ == Kind::Capsule || kind_ == Kind::ConvexHull; }
    /// Cubic metres, to weight the centre of mass of a compound.
    float Volume() const;
    /// The point of the shape nearest to p, both in the shape's frame; nothing when not exact.
    std::optional<btVector3> ClosestPoint(const btVector3& p) const;
    void SetOwner(void* collider);
    /// A terrain's ray walk over its whole height field, in the collider's shape frame; nullptr for
    /// other shapes.
    const HeightFieldRay* terrainWalk() const { return terrainWalk_ ? &*terrainWalk_ : nullptr; }
    /// The part (tile) of a terrain that holds the cell.
    std::size_t TileOf(int cellX, int cellZ) const;
    /// Cells along each side of a terrain tile.
    static constexpr int cellsPerTile = 32;

private:
    void Reset(Kind kind, btCollisionShape* shape, const Vector3& center);
    void MakeTiles(int resolution, const Vector3& cell);

    Kind kind_ = Kind::None;
    Vector3 center_{0, 0, 0};
    std::unique_ptr<btCollisionShape> shape_;
    std::vector<Part> parts_;
    void* owner_ = nullptr;
    btVector3 halfExtents_{0, 0, 0};  // box
    float radius_ = 0;                // sphere, capsule
    float halfHeight_ = 0;            // capsule: half the length of its middle part
    int axis_ = 1;                    // capsule
    // Triangle meshes: Bullet reads the arrays in place.
    std::vector<btVector3> meshVertices_;
    std::vector<int> meshIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray_;
    std::unique_ptr<btBvhTriangleMeshShape> meshTree_;
    // Terrains: heights in local metres, and each tile's own copy that Bullet reads in place.
    std::vector<float> heights_;
    std::vector<std::vector<float>> tileHeights_;
    std::vector<std::unique_ptr<btHeightfieldTerrainShape>> tiles_;
    int tilesX_ = 0;
    std::optional<HeightFieldRay> terrainWalk_;
};

} // namespace Platform::detail

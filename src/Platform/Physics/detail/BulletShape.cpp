#include "Platform/Physics/detail/BulletShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "Platform/Physics/detail/BulletMath.h"

namespace Platform::detail {
namespace {
// Bullet rounds convex shapes by a margin; small shapes take a smaller one so they keep their size.
float MarginFor(float smallestHalfExtent) { return std::clamp(smallestHalfExtent * 0.2f, 0.001f, 0.04f); }
} // namespace

BulletShape::BulletShape() = default;
BulletShape::~BulletShape() = default;

void BulletShape::Reset(Kind kind, btCollisionShape* shape, const Vector3& center) {
    shape_.reset(shape);
    tiles_.clear();
    tileHeights_.clear();
    terrainWalk_.reset();
    tilesX_ = 0;
    parts_.clear();
    if (shape_) parts_.push_back({shape_.get(), btTransform::getIdentity()});
    kind_ = shape ? kind : Kind::None;
    center_ = center;
    SetOwner(owner_);
}

void BulletShape::SetOwner(void* collider) {
    owner_ = collider;
    for (const Part& part : parts_) part.shape->setUserPointer(owner_);
}

void BulletShape::Clear() {
    Reset(Kind::None, nullptr, {});
    meshTree_.reset();
    meshArray_.reset();
}

void BulletShape::MakeBox(const Vector3& center, const Vector3& halfExtents) {
    const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
    auto* box = new btBoxShape(ToBullet(half));
    box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
    halfExtents_ = ToBullet(half);
    Reset(Kind::Box, box, center);
}

void BulletShape::MakeSphere(const Vector3& center, float radius) {
    radius_ = std::max(std::abs(radius), 1e-4f);
    Reset(Kind::Sphere, new btSphereShape(radius_), center);
}

void BulletShape::MakeCapsule(const Vector3& center, float radius, float height, int axis) {
    radius_ = std::max(std::abs(radius), 1e-4f);
    halfHeight_ = std::max(0.0f, std::abs(height) * 0.5f - radius_);
    axis_ = std::clamp(axis, 0, 2);
    btCollisionShape* shape = axis_ == 0   ? static_cast<btCollisionShape*>(new btCapsuleShapeX(radius_, 2 * halfHeight_))
                              : axis_ == 2 ? static_cast<btCollisionShape*>(new btCapsuleShapeZ(radius_, 2 * halfHeight_))
                                           : static_cast<btCollisionShape*>(new btCapsuleShape(radius_, 2 * halfHeight_));
    Reset(Kind::Capsule, shape, center);
}

void BulletShape::MakeConvexHull(std::span<const Vector3> vertices, const Vector3& scale) {
    meshTree_.reset();
    meshArray_.reset();
    if (vertices.size() < 4) return Clear();
    auto* hull = new btConvexHullShape();
    for (const Vector3& v : vertices) hull->addPoint(ToBullet(v), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setLocalScaling(ToBullet(scale));
    hull->setMargin(0.01f);
    Reset(Kind::ConvexHull, hull, {});
}

void BulletShape::MakeMesh(std::span<const Vector3> vertices, std::span<const int> indices, const Vector3& scale,
                           bool geometryChanged) {
    if (geometryChanged || !meshTree_) {
        shape_.reset();  // the scaled wrapper refers to the tree being replaced
        meshTree_.reset();
        meshArray_.reset();
        const bool valid = indices.size() >= 3 && indices.size() % 3 == 0 &&
                           std::all_of(indices.begin(), indices.end(), [&](int index) {
                               return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
                           });
        if (!valid) return Clear();
        meshVertices_.clear();
        meshVertices_.reserve(vertices.size());
        for (const Vector3& v : vertices) meshVertices_.push_back(ToBullet(v));
        meshIndices_.assign(indices.begin(), indices.end());
        meshArray_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(meshIndices_.size() / 3), meshIndices_.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(meshVertices_.size()), meshVertices_[0].m_floats, static_cast<int>(sizeof(btVector3)));
        meshTree_ = std::make_unique<btBvhTriangleMeshShape>(meshArray_.get(), true, true);
    }
    Reset(Kind::Mesh, new btScaledBvhTriangleMeshShape(meshTree_.get(), ToBullet(scale)), {});
}

void BulletShape::MakeTerrain(std::span<const float> heights, int resolution, const Vector3& size,
                              const Vector3& scale, bool geometryChanged) {
    meshTree_.reset();
    meshArray_.reset();
    if (geometryChanged || heights_.empty()) {
        heights_.resize(heights.size());
        std::transform(heights.begin(), heights.end(), heights_.begin(), [&](float h) { return h * size.y; });
    }
    if (resolution < 2 || heights_.size() != static_cast<std::size_t>(resolution) * resolution) return Clear();
    Reset(Kind::Terrain, nullptr, {});
    kind_ = Kind::Terrain;
    MakeTiles(resolution, glm::abs(Vector3(size.x / (resolution - 1), 1.0f, size.z / (resolution - 1)) * scale));
    SetOwner(owner_);
}

std::size_t BulletShape::TileOf(int cellX, int cellZ) const {
    return static_cast<std::size_t>(cellZ / cellsPerTile) * tilesX_ + cellX / cellsPerTile;
}

void BulletShape::MakeTiles(int resolution, const Vector3& cell) {
    const int cells = resolution - 1;
    tilesX_ = (cells + cellsPerTile - 1) / cellsPerTile;
    terrainWalk_.emplace(heights_.data(), resolution, resolution, ToBullet(cell));
    for (int z0 = 0; z0 < cells; z0 += cellsPerTile) {
        for (int x0 = 0; x0 < cells; x0 += cellsPerTile) {
            const int width = std::min(cellsPerTile, cells - x0) + 1, length = std::min(cellsPerTile, cells - z0) + 1;
            std::vector<float>& tile = tileHeights_.emplace_back();
            tile.reserve(static_cast<std::size_t>(width) * length);
            for (int z = 0; z < length; ++z)
                for (int x = 0; x < width; ++x) tile.push_back(heights_[static_cast<std::size_t>(z0 + z) * resolution + x0 + x]);
            const auto [lo, hi] = std::minmax_element(tile.begin(), tile.end());
            auto field = std::make_unique<btHeightfieldTerrainShape>(width, length, tile.data(), *lo, *hi, 1, false);
            field->setLocalScaling(ToBullet(cell));
            field->buildAccelerator(2);
            // Bullet centres a height field on its box; the tile's grid starts at its first sample.
            const Vector3 middle((x0 + (width - 1) * 0.5f) * cell.x, (*lo + *hi) * 0.5f * cell.y,
                                 (z0 + (length - 1) * 0.5f) * cell.z);
            parts_.push_back({field.get(), btTransform(btQuaternion::getIdentity(), ToBullet(middle))});
            tiles_.push_back(std::move(field));
        }
    }
}

float BulletShape::Volume() const {
    constexpr float pi = 3.14159265f;
    switch (kind_) {
        case Kind::Box: return 8 * halfExtents_.x() * halfExtents_.y() * halfExtents_.z();
        case Kind::Sphere: return 4.0f / 3.0f * pi * radius_ * radius_ * radius_;
        case Kind::Capsule: return pi * radius_ * radius_ * (2 * halfHeight_ + 4.0f / 3.0f * radius_);
        case Kind::ConvexHull: {
            btVector3 lo, hi;
            shape_->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            return extent.x() * extent.y() * extent.z();
        }
        default: return 0;
    }
}

std::optional<btVector3> BulletShape::ClosestPoint(const btVector3& p) const {
    switch (kind_) {
        case Kind::Box:
            return btVector3(std::clamp(p.x(), -halfExtents_.x(), halfExtents_.x()),
                             std::clamp(p.y(), -halfExtents_.y(), halfExtents_.y()),
                             std::clamp(p.z(), -halfExtents_.z(), halfExtents_.z()));
        case Kind::Sphere: {
            const btScalar length = p.length();
            return length <= radius_ ? p : p * (radius_ / length);
        }
        case Kind::Capsule: {
            btVector3 onAxis(0, 0, 0);
            onAxis[axis_] = std::clamp(p[axis_], -halfHeight_, halfHeight_);
            const btVector3 away = p - onAxis;
            const btScalar length = away.length();
            return length <= radius_ ? p : onAxis + away * (radius_ / length);
        }
        default: return std::nullopt;
    }
}

} // namespace Platform::detail

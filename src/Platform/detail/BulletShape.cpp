#include "Platform/detail/BulletShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "Platform/detail/BulletMath.h"

namespace Platform::detail {
namespace {
// Bullet rounds convex shapes by a margin; small shapes take a smaller one so they keep their size.
float MarginFor(float smallestHalfExtent) { return std::clamp(smallestHalfExtent * 0.2f, 0.001f, 0.04f); }
} // namespace

BulletShape::BulletShape() = default;
// Defined here because the header only declares btHeightfieldTerrainShape, and destroying the
// tiles needs the full type.
BulletShape::~BulletShape() = default;

void BulletShape::Reset(Kind kind, btCollisionShape* shape, const Vector3& center) {
    shape_.reset(shape);
    kind_ = shape ? kind : Kind::None;
    center_ = center;
    if (shape_) shape_->setUserPointer(owner_);
}

void BulletShape::SetOwner(void* collider) {
    owner_ = collider;
    if (shape_) shape_->setUserPointer(owner_);
}

void BulletShape::Clear() {
    Reset(Kind::None, nullptr, {});
    // Comes after Reset because a scaled mesh shape refers to the tree, and the tree to the array.
    meshTree_.reset();
    meshArray_.reset();
}

void BulletShape::MakeBox(const Vector3& center, const Vector3& halfExtents) {
    // Mirrored scales give negative extents and flat boxes give zero; both end up as at least 0.1
    // mm.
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
    // Bullet wants the middle part without the caps: height 2 and radius 0.5 give a half height of
    // 0.5. A height below twice the radius gives 0, in effect a sphere.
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
    // Fewer than four points can't enclose a volume.
    if (vertices.size() < 4) return Clear();
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update, which is then done once for all points.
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
        // Bullet does not check indices, so one bad value would make it read outside the vertices.
        // Passing also proves there is at least one vertex, which the [0] below relies on.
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
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    const float minHeight = *lo, maxHeight = *hi;
    shape_.reset();
    auto* field = new btHeightfieldTerrainShape(resolution, resolution, heights_.data(), minHeight, maxHeight, 1, false);
    const Vector3 cell(size.x / (resolution - 1), 1.0f, size.z / (resolution - 1));
    field->setLocalScaling(ToBullet(glm::abs(cell * scale)));
    field->buildAccelerator();
    // Bullet centres a height field on its box; the collider's grid starts at the object's origin.
    Reset(Kind::Terrain, field, Vector3(size.x * 0.5f, (minHeight + maxHeight) * 0.5f, size.z * 0.5f));
}

float BulletShape::Volume() const {
    constexpr float pi = 3.14159265f;
    switch (kind_) {
        case Kind::Box: return 8 * halfExtents_.x() * halfExtents_.y() * halfExtents_.z();
        case Kind::Sphere: return 4.0f / 3.0f * pi * radius_ * radius_ * radius_;
        case Kind::Capsule: return pi * radius_ * radius_ * (2 * halfHeight_ + 4.0f / 3.0f * radius_);
        case Kind::ConvexHull: {
            btVector3 lo, hi;
            // Takes the bounding box, which is larger than most hulls but enough for a weight.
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
            // Points inside come back unchanged; outside, the length exceeds the radius, so the
            // division can't be by zero.
            return length <= radius_ ? p : p * (radius_ / length);
        }
        case Kind::Capsule: {
            btVector3 onAxis(0, 0, 0);
            // Finds the nearest point of the middle line, then proceeds as for a sphere. Along y,
            // with half height and radius 0.5, (2, 0.5, 0) gives (0.5, 0.5, 0).
            onAxis[axis_] = std::clamp(p[axis_], -halfHeight_, halfHeight_);
            const btVector3 away = p - onAxis;
            const btScalar length = away.length();
            return length <= radius_ ? p : onAxis + away * (radius_ / length);
        }
        default: return std::nullopt;
    }
}

} // namespace Platform::detail

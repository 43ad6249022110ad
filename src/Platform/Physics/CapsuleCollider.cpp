#include "Platform/Physics/CapsuleCollider.h"

#include <algorithm>

#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {

SNIPER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Bind(Binder& binder) {
    Collider::Bind(binder);
    binder.Field("center", center_).Field("radius", radius_).Field("height", height_).Field("direction", direction_, Range{0, 2});
}

void CapsuleCollider::BuildShape(detail::BulletShape& shape, const Vector3& scale, bool) const {
    const Vector3 s = glm::abs(scale);
    const int axis = std::clamp(direction_, 0, 2);
    // The radius follows the larger of the two cross axes, the height the capsule's own axis.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    shape.MakeCapsule(center_, radius_ * across, height_ * s[axis], axis);
}

} // namespace Platform

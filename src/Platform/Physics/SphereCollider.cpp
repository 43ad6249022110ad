#include "Platform/Physics/SphereCollider.h"

#include <algorithm>

#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {

SNIPER_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Bind(Binder& binder) {
    Collider::Bind(binder);
    binder.Field("center", center_).Field("radius", radius_);
}

void SphereCollider::BuildShape(detail::BulletShape& shape, const Vector3& scale, bool) const {
    const Vector3 s = glm::abs(scale);
    shape.MakeSphere(center_, radius_ * std::max({s.x, s.y, s.z}));
}

} // namespace Platform

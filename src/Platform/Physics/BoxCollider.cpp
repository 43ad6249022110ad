#include "Platform/Physics/BoxCollider.h"

#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {

SNIPER_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Bind(Binder& binder) {
    Collider::Bind(binder);
    binder.Field("center", center_).Field("size", size_);
}

void BoxCollider::BuildShape(detail::BulletShape& shape, const Vector3& scale, bool) const {
    shape.MakeBox(center_, size_ * 0.5f * glm::abs(scale));
}

} // namespace Platform

#pragma once
#include "Platform/Physics/Collider.h"

namespace Platform {

/// A box of size metres around center (both in the object's local space).
class BoxCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

    void Bind(Binder& binder) override;

private:
    void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const override;
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

} // namespace Platform

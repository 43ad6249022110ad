#pragma once
#include "Platform/Physics/Collider.h"

namespace Platform {

/// A sphere of radius metres around center; under non-uniform scale the largest axis counts.
class SphereCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Bind(Binder& binder) override;

private:
    void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const override;
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

} // namespace Platform

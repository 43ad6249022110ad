#pragma once
#include "Platform/Physics/Collider.h"

namespace Platform {

/// A capsule around center: height is the whole length, caps included, along direction
/// (0 = X, 1 = Y, 2 = Z axis of the object).
class CapsuleCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

    void Bind(Binder& binder) override;

private:
    void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const override;
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace Platform

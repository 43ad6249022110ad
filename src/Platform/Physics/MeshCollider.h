#pragma once
#include <vector>

#include "Platform/Physics/Collider.h"

namespace Platform {

/// A triangle mesh in the object's local space: vertices, and indices three per triangle. With
/// convex set it stands for the convex hull of its vertices, which is what a moving body needs (a
/// concave mesh under a Rigidbody follows the body but does not push things).
class MeshCollider final : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    void Bind(Binder& binder) override;
    std::string CheckData() const override;

private:
    void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const override;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

} // namespace Platform

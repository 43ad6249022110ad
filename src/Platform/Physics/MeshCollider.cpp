#include "Platform/Physics/MeshCollider.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {

SNIPER_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Bind(Binder& binder) {
    Collider::Bind(binder);
    binder.Field("vertices", vertices_).Field("indices", indices_, Range::AtLeast(0)).Field("convex", convex_);
}

// Indices that name no vertex would leave the object colliding with nothing.
std::string MeshCollider::CheckData() const {
    if (convex_) return {};
    if (indices_.size() % 3 != 0)
        return "indices: expected indices in threes (a triangle each), got " + std::to_string(indices_.size());
    for (std::size_t i = 0; i < indices_.size(); ++i)
        if (static_cast<std::size_t>(indices_[i]) >= vertices_.size())
            return "indices[" + std::to_string(i) + "]: expected one of the " + std::to_string(vertices_.size()) +
                   " vertices (0 to " + std::to_string(static_cast<int>(vertices_.size()) - 1) + "), got " +
                   std::to_string(indices_[i]);
    return {};
}

void MeshCollider::BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const {
    if (convex_) shape.MakeConvexHull(vertices_, scale);
    else shape.MakeMesh(vertices_, indices_, scale, geometryChanged);
    if (!shape.shape() && !vertices_.empty())  // empty: not given its mesh yet
        Log::Warn("PHYSICS: " + gameObject().Path() + " MeshCollider: needs " +
                  std::string(convex_ ? "at least 4 vertices" : "indices in threes, each naming a vertex") +
                  "; it collides with nothing");
}

} // namespace Platform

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
    binder.Field("vertices", vertices_).Field("indices", indices_).Field("convex", convex_);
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

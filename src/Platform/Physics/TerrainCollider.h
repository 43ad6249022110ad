#pragma once
#include <vector>

#include "Platform/Physics/Collider.h"

namespace Platform {

/// A height field: resolution x resolution samples over size.x by size.z metres, starting at the
/// object's position and running along +X and +Z. heights holds the samples row by row (row z,
/// then column x), each 0 to 1 of size.y metres.
class TerrainCollider final : public Collider {
public:
    const std::vector<float>& heights() const { return heights_; }
    int resolution() const { return resolution_; }
    void SetHeights(std::vector<float> heights, int resolution);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    /// Height of the ground in world metres under a world point (the object's rotation is ignored).
    float SampleHeight(const Vector3& worldPosition) const;

    void Bind(Binder& binder) override;
    std::string CheckData() const override;

private:
    void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const override;
    std::vector<float> heights_;
    int resolution_ = 0;
    Vector3 size_{100, 10, 100};
};

} // namespace Platform

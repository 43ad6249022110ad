#include "Platform/Physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {

SNIPER_COMPONENT(TerrainCollider);

void TerrainCollider::SetHeights(std::vector<float> heights, int resolution) {
    heights_ = std::move(heights);
    resolution_ = resolution;
    ShapeChanged();
}

void TerrainCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void TerrainCollider::Bind(Binder& binder) {
    Collider::Bind(binder);
    binder.Field("heights", heights_).Field("size", size_).Field("resolution", resolution_, Range{0, 4097});
}

// Heights that do not fill the grid would leave the ground colliding with nothing. Without heights
// the generated terrain sets them when it wakes.
std::string TerrainCollider::CheckData() const {
    if (heights_.empty()) return {};
    const std::size_t samples = static_cast<std::size_t>(resolution_) * static_cast<std::size_t>(resolution_);
    if (resolution_ < 2 || heights_.size() != samples)
        return "heights: expected resolution x resolution samples (resolution " + std::to_string(resolution_) +
               ", at least 2), got " + std::to_string(heights_.size());
    return {};
}

void TerrainCollider::BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const {
    if (heights_.empty() && resolution_ <= 0) {
        static const float flat[4] = {0, 0, 0, 0};  // no data: level ground
        shape.MakeTerrain(flat, 2, size_, scale, true);
        return;
    }
    shape.MakeTerrain(heights_, resolution_, size_, scale, geometryChanged);
    if (!shape.shape())
        Log::Warn("PHYSICS: " + gameObject().Path() + " TerrainCollider: " + std::to_string(heights_.size()) +
                  " heights for resolution " + std::to_string(resolution_) + " (needs resolution x resolution, at least 2)" +
                  "; it collides with nothing");
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
    const Transform& placement = transform();
    const Vector3 scale = placement.lossyScale();
    const Vector3 origin = placement.position();
    if (resolution_ < 2 || heights_.size() != static_cast<std::size_t>(resolution_) * resolution_)
        return origin.y;
    const float cellsX = size_.x * scale.x / (resolution_ - 1), cellsZ = size_.z * scale.z / (resolution_ - 1);
    const float gx = std::clamp((worldPosition.x - origin.x) / cellsX, 0.0f, float(resolution_ - 1));
    const float gz = std::clamp((worldPosition.z - origin.z) / cellsZ, 0.0f, float(resolution_ - 1));
    const int x0 = std::min(int(gx), resolution_ - 2), z0 = std::min(int(gz), resolution_ - 2);
    const float fx = gx - x0, fz = gz - z0;
    const auto at = [&](int x, int z) { return heights_[static_cast<std::size_t>(z) * resolution_ + x]; };
    const float h = (at(x0, z0) * (1 - fx) + at(x0 + 1, z0) * fx) * (1 - fz) +
                    (at(x0, z0 + 1) * (1 - fx) + at(x0 + 1, z0 + 1) * fx) * fz;
    return origin.y + h * size_.y * scale.y;
}

} // namespace Platform

#include "Platform/Render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vectors::zero);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Write("LineRenderer " + gameObject().Path() + ": SetPosition index " + std::to_string(index) +
                   " is outside the " + std::to_string(positionCount()) + " points");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vectors::zero;
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 point = GetPosition(index);
    return useWorldSpace ? point : transform().TransformPoint(point);
}

float LineRenderer::Along(int index) const {
    return positionCount() < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(positionCount() - 1);
}

float LineRenderer::WidthAt(int index) const { return Mathf::Lerp(startWidth, endWidth, Along(index)); }

Color LineRenderer::ColorAt(int index) const {
    const float t = Along(index);
    return {Mathf::Lerp(startColor.r, endColor.r, t), Mathf::Lerp(startColor.g, endColor.g, t),
            Mathf::Lerp(startColor.b, endColor.b, t), Mathf::Lerp(startColor.a, endColor.a, t)};
}

void LineRenderer::Bind(Binder& binder) {
    Renderer::Bind(binder);
    binder("positions", positions_)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)(
        "endColor", endColor)("useWorldSpace", useWorldSpace)("loop", loop);
}

} // namespace Platform

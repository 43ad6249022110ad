#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "Platform/Render/Renderer.h"

namespace Platform {

/// A strip through a list of points (a laser, a sight line), its width and colour running from the
/// first point to the last. Setting the points reuses the list's room, so a per-frame line allocates nothing.
class LineRenderer final : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    /// The points are world positions; otherwise they are in the object's local space and move with it.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows (new points at the origin) or shrinks the list.
    void SetPositionCount(int count);
    /// Sets point index; an index outside the list is ignored with a log line.
    void SetPosition(int index, const Vector3& position);
    /// The point at index, or the origin outside the list.
    Vector3 GetPosition(int index) const;
    /// Replaces every point (and the count).
    void SetPositions(std::span<const Vector3> positions);
    std::span<const Vector3> positions() const { return positions_; }
    /// Point index in world space, whatever useWorldSpace says.
    Vector3 WorldPosition(int index) const;
    /// Width at a point, from startWidth at the first to endWidth at the last.
    float WidthAt(int index) const;
    Color ColorAt(int index) const;

    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(const Color& start, const Color& end) { startColor = start; endColor = end; }

    void Bind(Binder& binder) override;

private:
    float Along(int index) const;
    std::vector<Vector3> positions_;
};

} // namespace Platform

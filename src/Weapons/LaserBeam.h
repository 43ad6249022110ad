#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"

namespace Platform {
class LineRenderer;
class ParticleSystem;
} // namespace Platform

/// A jittering laser line along its object's forward axis: as long as the distance to the first
/// solid thing it meets (whole metres, plus 2), or maxLength, with an optional end effect at the
/// spot it meets. Each point wanders up to `noise` metres sideways; the points follow the beam's
/// own height.
class LaserBeam final : public Platform::Component {
public:
    float laserWidth = 1;
    float noise = 1;
    float maxLength = 50;
    Platform::Color color{1, 0, 0, 1};
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    /// Number of points.
    int length = 0;
    std::vector<Platform::Vector3> position;
    Platform::Ref<Platform::Transform> myTransform;
    Platform::Ref<Platform::Transform> endEffectTransform;
    /// The particle effect among the children, when there is one.
    Platform::Ref<Platform::ParticleSystem> endEffect;
    Platform::Vector3 offset{0, 0, 0};

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void Update() override;

    /// The point count for a first hit at distance metres: rounded to the nearest whole number
    /// (halves to the even one), plus 2.
    static int PointsFor(float distance);

private:
    void RenderLaser();
    void DrawPoints();
};

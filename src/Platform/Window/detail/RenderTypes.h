#pragma once
#include <array>
#include <cstdint>

#include "Platform/Core/Math.h"

namespace Platform::detail {

/// What one camera sees with, worked out once per camera per frame.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    /// tan of half the vertical and horizontal fields of view.
    float tanHalfHeight = 1;
    float tanHalfWidth = 1;
    float farClip = 1000;
    /// Pixels that one metre covers at one metre away: sizes on screen for distance culling.
    float pixelsPerUnitAtOne = 1;
    int cullingMask = -1;
    /// Inward planes (xyz normal, w offset): a point p is inside when dot(xyz, p) + w >= 0 for all six.
    std::array<Vector4, 6> planes{};

    /// False when a sphere lies wholly outside the view.
    bool SeesSphere(const Vector3& centre, float radius) const {
        for (const Vector4& plane : planes)
            if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
        return true;
    }
    bool DrawsLayer(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }
};

/// Point and spot lights handed to the mesh shader, nearest first.
constexpr int maxLocalLights = 4;

/// The light and fog of the scene for the mesh shader.
struct Lighting {
    /// Towards the sun (the opposite of the way the light travels), and its colour times intensity.
    Vector3 sunDirection{0, 1, 0};
    Vector3 sunColor{0, 0, 0};
    /// A directional light is on: the scene has a sun that can cast shadows.
    bool sunLit = false;
    Vector3 ambient{0.2f, 0.2f, 0.2f};
    /// -1 off, else the FogMode.
    int fogMode = -1;
    Vector3 fogColor{0.5f, 0.5f, 0.5f};
    /// density, start, end.
    Vector3 fogParameters{0.01f, 0, 300};
    int localLightCount = 0;
    std::array<Vector4, maxLocalLights> localPosition{};  // xyz, range
    std::array<Vector4, maxLocalLights> localColor{};     // rgb times intensity
    std::array<Vector4, maxLocalLights> localSpot{};      // direction the light travels, cos of half the cone (-2: all round)
    /// The sun's shadow map for this camera: world to map coordinates (0..1, depth 0..1), the size
    /// of one of its texels in metres, and the distance from the camera where shadows fade out.
    bool shadows = false;
    Matrix4 shadowMatrix{1.0f};
    float shadowTexel = 0.05f;
    float shadowDistance = 100;
    /// The colour far things take on when there is no fog (the sky's horizon, or the fog colour),
    /// and the metres over which half of it is reached.
    Vector3 hazeColor{0.7f, 0.8f, 0.9f};
    float hazeDistance = 0;
    /// The ambient light as a hemisphere: what reaches a surface facing up (from the sky) and one
    /// facing down (from the ground), mixed by the surface's slope; their mean is the ambient light.
    Vector3 skyAmbient{0, 0, 0};
    Vector3 groundAmbient{0, 0, 0};
    /// Scale of all the light on surfaces: below 1 when the ambient light and the sun together
    /// would burn a sunlit surface out to a flat colour.
    float exposure = 1;
    /// The lowest qualities light and fog the corners of each triangle and blend across, in place
    /// of every pixel, where no shadows are drawn.
    bool cheapShading = false;
};

/// What the frame cost the card: counted by every pass.
struct DrawCounters {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    void Add(std::int64_t triangleCount) {
        ++drawCalls;
        triangles += triangleCount;
    }
};

} // namespace Platform::detail

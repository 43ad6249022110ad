#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ray.h"

namespace Platform {

/// What a camera fills its view with before it draws.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A perspective view from its object's transform, looking along +Z with +Y up.
/// Screen points are pixels from the bottom-left corner (z: world units in front of the camera);
/// viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Drawing order: cameras with a higher depth draw later, over the others.
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// The fill of SolidColor (and of Skybox when the scene has no sky).
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Where on the screen it draws: x, y, width, height as shares of the screen from the bottom-left.
    Vector4 rect{0, 0, 1, 1};
    /// The layers it draws: bit n for layer n (-1 draws every layer).
    int cullingMask = -1;

    void Bind(Binder& binder) override;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();

    /// Width over height of the screen.
    float aspect() const;

    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    /// Screen position of a world point; z is its distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    /// The world point at viewport (x, y), z world units in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

private:
    /// Camera-space direction (unnormalised, z = 1) through a viewport point.
    Vector3 ViewDirection(float viewportX, float viewportY) const;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::CameraClearFlags, {"Skybox", Platform::CameraClearFlags::Skybox},
                  {"SolidColor", Platform::CameraClearFlags::SolidColor},
                  {"Depth", Platform::CameraClearFlags::Depth}, {"Nothing", Platform::CameraClearFlags::Nothing});

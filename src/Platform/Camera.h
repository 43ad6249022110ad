#pragma once
#include "Platform/Component.h"
#include "Platform/Math.h"
#include "Platform/Ray.h"

namespace Platform {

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

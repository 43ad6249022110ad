#pragma once
// Vectors, quaternions and colours for the whole game (glm underneath), with the world's conventions:
// Y up, Z forward, X right (left-handed); Euler angles in degrees (x pitch, y yaw, z roll),
// applied roll, then pitch, then yaw.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Vectors {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
} // namespace Vectors

namespace Quaternions {
inline const Quaternion identity{1, 0, 0, 0};

/// Rotation from Euler angles in degrees: roll about Z, then pitch about X, then yaw about Y.
Quaternion FromEuler(const Vector3& degrees);
/// Euler angles in degrees, each in [0, 360), such that FromEuler gives the same rotation.
Vector3 ToEuler(const Quaternion& rotation);
/// Rotation of angle degrees about axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose +Z points along forward and whose +Y is as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
/// Spherical interpolation, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// Rotation from from towards to by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
} // namespace Quaternions

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
/// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
} // namespace Mathf

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
float Distance(const Vector3& a, const Vector3& b);
/// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
Vector3 Normalized(const Vector3& v);

} // namespace Platform

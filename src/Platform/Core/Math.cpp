#include "Platform/Core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace Platform {
namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}
} // namespace

Quaternion Quaternions::FromEuler(const Vector3& degrees) {
    const Quaternion yaw = glm::angleAxis(degrees.y * Mathf::Deg2Rad, Vectors::up);
    const Quaternion pitch = glm::angleAxis(degrees.x * Mathf::Deg2Rad, Vectors::right);
    const Quaternion roll = glm::angleAxis(degrees.z * Mathf::Deg2Rad, Vectors::forward);
    return yaw * pitch * roll;
}

Vector3 Quaternions::ToEuler(const Quaternion& q) {
    // Rotation matrix R = Ry * Rx * Rz; m[col][row] in glm. Worked in double: near straight up or
    // down, yaw and roll come from entries scaled by the cosine of the pitch.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    const double sinPitch = -m[2][1];
    const double cosPitch = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-9) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {  // straight up or down: yaw and roll turn about the same axis, so roll is folded into yaw
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0;
    }
    const auto degrees = [](double radians) {
        return Wrap360(static_cast<float>(radians * 180.0 / 3.14159265358979323846));
    };
    return {degrees(pitch), degrees(yaw), degrees(roll)};
}

Quaternion Quaternions::AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Quaternion Quaternions::LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return identity;
    const Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Vectors::up : Vectors::forward, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

Quaternion Quaternions::Slerp(const Quaternion& from, const Quaternion& to, float t) {
    return glm::slerp(from, to, Mathf::Clamp01(t));
}

float Quaternions::Angle(const Quaternion& a, const Quaternion& b) {
    // From the turn between them: acos of their dot product loses small angles (a sniper's aim) to rounding.
    const Quaternion turn = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float sine = glm::length(Vector3(turn.x, turn.y, turn.z));
    return 2.0f * std::atan2(sine, std::abs(turn.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternions::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    if ((target - current > 0.0f) == (result > target)) {  // never overshoot
        result = target;
        velocity = (result - target) / std::max(deltaTime, 1e-6f);
    }
    return result;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance < 1e-9f) return target;
    return current + delta / distance * maxDistance;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = glm::length(from) * glm::length(to);
    if (denominator < 1e-12f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-9f ? v / length : Vectors::zero;
}

} // namespace Platform

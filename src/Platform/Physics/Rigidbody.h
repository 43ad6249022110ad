#pragma once
#include <memory>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

namespace detail {
class BulletWorld;
struct BulletBody;
} // namespace detail

/// How AddForce and its kin apply their vector.
enum class ForceMode {
    Force,           ///< newtons, over the coming step (mass matters)
    Acceleration,    ///< metres per second squared, over the coming step (mass does not matter)
    Impulse,         ///< newton seconds, at once (mass matters)
    VelocityChange,  ///< metres per second, at once (mass does not matter)
};

/// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

/// Discrete steps can let a fast small body pass through thin things; continuous ones sweep it.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// A moving body. The colliders on its object and on children (without a nearer Rigidbody) make up
/// its shape. A dynamic body moves under gravity, forces and contacts, and its pose is written to the
/// transform after every physics step; a kinematic one follows its transform (or MovePosition) and
/// pushes dynamic bodies without being pushed. Settings apply at once through the setters, and by
/// the next step when written through bound fields (scene data, scripts).
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Slows the velocity by this much per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Radians per second the body may turn at most.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Metres per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    /// The body's pose (its object's origin), as of the last step or move.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Where the body's mass is centred, in world space.
    Vector3 worldCenterOfMass() const;
    /// Moves the body to position at the next step (a kinematic body pushes what is in the way).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// AddForce with force in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A push away from position of force at most, falling off linearly to nothing at radius metres
    /// from the body's nearest collider point (radius 0: no fall-off). upwardsModifier lowers the
    /// centre of the blast for the direction only, so bodies are thrown upwards more.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Stops simulating the body until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::BulletWorld;
    void SettingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    // Bound mirrors of the simulated velocities (scene data may give a starting velocity).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    std::unique_ptr<detail::BulletBody> record_;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::RigidbodyConstraints, {"None", Platform::RigidbodyConstraints::None},
                  {"FreezePositionX", Platform::RigidbodyConstraints::FreezePositionX},
                  {"FreezePositionY", Platform::RigidbodyConstraints::FreezePositionY},
                  {"FreezePositionZ", Platform::RigidbodyConstraints::FreezePositionZ},
                  {"FreezePosition", Platform::RigidbodyConstraints::FreezePosition},
                  {"FreezeRotationX", Platform::RigidbodyConstraints::FreezeRotationX},
                  {"FreezeRotationY", Platform::RigidbodyConstraints::FreezeRotationY},
                  {"FreezeRotationZ", Platform::RigidbodyConstraints::FreezeRotationZ},
                  {"FreezeRotation", Platform::RigidbodyConstraints::FreezeRotation},
                  {"FreezeAll", Platform::RigidbodyConstraints::FreezeAll});
SNIPER_ENUM_NAMES(Platform::CollisionDetectionMode, {"Discrete", Platform::CollisionDetectionMode::Discrete},
                  {"Continuous", Platform::CollisionDetectionMode::Continuous},
                  {"ContinuousDynamic", Platform::CollisionDetectionMode::ContinuousDynamic},
                  {"ContinuousSpeculative", Platform::CollisionDetectionMode::ContinuousSpeculative});

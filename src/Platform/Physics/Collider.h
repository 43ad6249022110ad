#pragma once
#include <memory>

#include "Platform/Core/Bounds.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class Rigidbody;
struct RaycastHit;

namespace detail {
class BulletWorld;
class BulletShape;
struct BulletCollider;
} // namespace detail

/// Base of the collider kinds (box, sphere, capsule, mesh, terrain). A collider follows its object's
/// transform, parents and scale included. Under a Rigidbody (on the object or a parent) it is part of
/// that body; otherwise it is static, and moving its object moves it. Disabling it, or deactivating
/// its object, takes it out of every query at once.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger does not collide: it reports OnTriggerEnter / Stay / Exit instead.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// The Rigidbody this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The world-space box around the collider (empty while it is disabled).
    Bounds bounds() const;
    /// The point of the collider nearest to position (position itself when inside). Exact for boxes,
    /// spheres and capsules; meshes and terrains answer with their bounds.
    Vector3 ClosestPoint(const Vector3& position) const;
    /// Casts a ray against this collider alone (ignoring layers and the trigger flag).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    void Bind(Binder& binder) override;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    /// The shape's fields changed: rebuild it (the kinds' setters call this).
    void ShapeChanged();
    /// Makes the Bullet shape for the object's current world scale. geometryChanged is false when
    /// only the scale differs from the last build (meshes keep their triangle tree then).
    virtual void BuildShape(detail::BulletShape& shape, const Vector3& scale, bool geometryChanged) const = 0;

private:
    friend class detail::BulletWorld;
    bool isTrigger_ = false;
    std::unique_ptr<detail::BulletCollider> record_;
};

} // namespace Platform

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// A spent case thrown from the weapon. Put it on a pooled template; the weapon takes a copy from the
/// ObjectPool, places it at the eject point and calls Eject. With a Rigidbody on its object the body
/// flies (and bounces) under physics; without one the shell flies a simple ballistic arc. After
/// `lifetime` game seconds it goes back to the scene's pool (or is destroyed if it is not pooled).
class EjectedShell final : public Component {
public:
    /// Game seconds from Eject until the shell is put back.
    float lifetime = 5;
    /// Spin in turns per second about the shell's right axis (up) and its up axis (side).
    float rotateUp = 0.25f;
    float rotateSide = 0.25f;
    /// Units per second squared of the ballistic arc (the physics world's gravity applies to bodies).
    float gravity = 9.81f;

    void Bind(Binder& binder) override;
    void Update() override;
    void OnDisable() override;

    /// Throws the shell with velocity (world units per second) and starts its lifetime.
    void Eject(const Vector3& velocity);
    /// The shell is flying (between Eject and its return).
    bool ejected() const { return ejected_; }

private:
    void PutBack();

    bool ejected_ = false;
    Vector3 velocity_{0, 0, 0};
    Vector3 spin_{0, 0, 0};  // radians per second about world axes
};

} // namespace Platform

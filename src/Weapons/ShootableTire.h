#pragma once

/// A vehicle tyre that a shot bursts. The tyre's component implements it beside Component on the
/// tyre's collider object; the weapon finds it there on a hit on layer 0.
class ShootableTire {
public:
    virtual ~ShootableTire() = default;
    /// The tyre was shot.
    virtual void HitTire() = 0;
};

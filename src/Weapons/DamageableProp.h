#pragma once

/// A thing on the scenery layers that a shot damages by an amount alone: falling fruit, a breakable,
/// an explosive, a mine. Its component implements it beside Component on the collider's object. On
/// layer 0 the first kind present in the order of Kind takes the hit; on layer 1 only a breakable.
class DamageableProp {
public:
    enum class Kind { FallingFruit, Breakable, Explosive, Mine };

    virtual ~DamageableProp() = default;
    virtual Kind PropKind() const = 0;
    virtual void ApplyDamage(float damage) = 0;
};

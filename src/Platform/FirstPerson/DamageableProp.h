#pragma once

namespace Platform {

/// A thing on the scenery layers that a shot or a blast damages by an amount alone: falling fruit,
/// a breakable, an explosive, a mine. Its component implements it beside Component on the
/// collider's object. Shots and blasts each give the hit to the first kind present in their own
/// order of kinds.
class DamageableProp {
public:
    enum class Kind { FallingFruit, Breakable, Explosive, Mine };

    virtual ~DamageableProp() = default;
    virtual Kind PropKind() const = 0;
    virtual void ApplyDamage(float damage) = 0;
};

} // namespace Platform

#pragma once

/// A laser sight that a sniper switches on: the weapon side's laser component implements it
/// beside Component, so the sniper's companion can reach it from below.
class LaserSight {
public:
    virtual ~LaserSight() = default;
    /// Points the laser at its target afresh and shows it.
    virtual void ResetTarget() = 0;
};

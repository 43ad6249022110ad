#pragma once

/// What the level end asks of a hostage level's set piece, which sits on the level's root object
/// and implements this beside Component: a target's death alarms the hostage, and a person's death
/// fails the level while a hostage is there and alive.
class LevelHostage {
public:
    virtual ~LevelHostage() = default;
    /// A target fell: the hostage takes alarm (the set piece then clears the level's hostage flag).
    virtual void AlertHostage() = 0;
    /// The level has a hostage and it is not dead.
    virtual bool HostageAlive() const = 0;
};

#pragma once
#include "Platform/Core/Math.h"

namespace Platform {

/// The player's inputs as the kit consumes them. The game's input component implements it beside
/// Component on the player object; the kit reads it every frame. Without one the player stands
/// still and never zooms (scripts and tests may then set the kit's flags themselves).
class FirstPersonInput {
public:
    virtual ~FirstPersonInput() = default;

    /// Movement, each axis in [-1, 1]: x to the right, y forward.
    virtual Vector2 MoveInput() const { return {0, 0}; }
    /// The scope is wanted: the player controller zooms while this holds and nothing forbids it.
    virtual bool ZoomHeld() const { return false; }
    virtual bool SprintHeld() const { return false; }
    virtual bool CrouchHeld() const { return false; }
    virtual bool ProneHeld() const { return false; }
    /// Jump went down in this frame.
    virtual bool JumpPressed() const { return false; }
    virtual bool LeanLeftHeld() const { return false; }
    virtual bool LeanRightHeld() const { return false; }
};

} // namespace Platform

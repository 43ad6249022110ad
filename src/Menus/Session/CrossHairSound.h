#pragma once
#include "Platform/Core/Component.h"

/// The aim sound the crosshair asks for when it first rests on a target. The check-point sound
/// player implements it and registers itself when it wakes; a test can stand in for it.
class CrossHairSound {
public:
    virtual ~CrossHairSound() = default;
    virtual void CrossHairPrick() = 0;

    /// The registered player, or nullptr when none is registered or it has been destroyed.
    static CrossHairSound* Current();

protected:
    /// Makes this the player the crosshair reaches; it must be a component.
    void RegisterAsCrossHairSound();

private:
    static inline Platform::Ref<Platform::Component> registered_;
};

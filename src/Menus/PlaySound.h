#pragma once
#include "Platform/Core/Component.h"

/// Sounds that animation events ask for, forwarded to the sound manager.
class PlaySound final : public Platform::Component {
public:
    /// The dialog-box effect.
    void PlayLevelSound();
    /// The stamp effect.
    void PlayStampSound();

    void Bind(Platform::Binder& binder) override;
};

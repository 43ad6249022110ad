#pragma once
#include "Platform/Core/Component.h"

/// Starts and stops the scratch effect on animation events, through the sound manager.
class ScratchHandler final : public Platform::Component {
public:
    void PlayScratchSound();
    void StopScratchSound();

    void Bind(Platform::Binder& binder) override;
};

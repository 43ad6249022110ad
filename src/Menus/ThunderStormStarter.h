#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// Keeps lightning striking: 2 s after it starts, and every 10 s of game time after that, it asks
/// each of its lightning objects to schedule its next strike. Game time, so a paused game has no
/// lightning.
class ThunderStormStarter final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> thunderStormObjects;

    static constexpr double firstStormDelay = 2;
    static constexpr double stormInterval = 10;

    /// Sends "SetNextStrikeTimer" to every lightning object: each of its components that offers that
    /// operation schedules its next strike.
    void StartStorm();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
};

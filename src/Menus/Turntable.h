#pragma once
#include "Platform/Core/Component.h"

/// Turns the store's showroom about the vertical, on real time so it turns while the game is paused.
class Turntable final : public Platform::Component {
public:
    /// Degrees per second; negative turns the other way.
    float degreesPerSecond = 30;

    void Bind(Platform::Binder& binder) override;
    void Update() override;
};

#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace App {

/// Watches one named input of the touch-controls kit each frame.
class DemoInput final : public Platform::Component {
public:
    std::string button = "Fire";
    bool held = false;
    int presses = 0;
    int releases = 0;
    /// Frames in which the input was held.
    int heldFrames = 0;

    void Bind(Platform::Binder& binder) override;
    void Update() override;
};

} // namespace App

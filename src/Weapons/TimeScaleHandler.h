#pragma once
#include "Platform/Core/Component.h"

/// Puts the time scale back to normal when it starts, and writes the time scale to the debug log
/// every frame (to follow slow motion while tuning a scene).
class TimeScaleHandler final : public Platform::Component {
public:
    void Start() override;
    void Update() override;
};

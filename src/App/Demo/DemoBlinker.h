#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace App {

/// Switches its target on and off every interval seconds, of game time (stopped while the time
/// scale is 0) or of real time, in a routine that starts with the component.
class DemoBlinker final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> target;
    float interval = 1;
    bool realTime = false;
    int blinks = 0;

    void Bind(Platform::Binder& binder) override;
    void Start() override;

    void StartBlinking();
    void StopBlinking();

private:
    Platform::Routine Blink();
};

} // namespace App

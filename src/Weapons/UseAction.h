#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"

class InputControl;

/// The player's use action: when the input's use press comes (the E key), the armed person under
/// the screen's centre within useRange gets the command (a friendly one follows or stays).
class UseAction final : public Platform::Component {
public:
    /// The input whose use press counts; the one on the same object when not set.
    Platform::Ref<InputControl> input;
    /// The camera the aim is taken from; the one tagged "MainCamera" when not set.
    Platform::Ref<Platform::Transform> mainCamTransform;
    float useRange = 60;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;

    /// Commands the armed person the camera looks at, if any within range; true when one was.
    bool Use();
};

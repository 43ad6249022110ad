#pragma once
#include "App/Demo/DemoLabel.h"
#include "Platform/Core/Component.h"

namespace App {

/// Shows the wall clock's "now" on its label every frame.
class DemoClock final : public Platform::Component {
public:
    Platform::Ref<DemoLabel> label;

    void Bind(Platform::Binder& binder) override;
    void Update() override;
};

} // namespace App

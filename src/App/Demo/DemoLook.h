#pragma once
#include "Platform/Core/Component.h"

namespace App {

/// The demo player's look: while enabled it takes the script driver's `aim` and turns its object
/// to the point (without it, `aim` turns the main camera itself).
class DemoLook final : public Platform::Component {
public:
    int aims = 0;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace App

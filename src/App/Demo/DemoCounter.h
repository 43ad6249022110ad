#pragma once
#include <string>

#include "App/Demo/DemoLabel.h"
#include "Platform/Core/Component.h"
#include "Platform/UI/Pointer.h"

namespace App {

/// Counts clicks and calls, shows the count on its label, and keeps it in a stored preference
/// when prefKey is set.
class DemoCounter final : public Platform::Component, public Platform::PointerClickHandler {
public:
    Platform::Ref<DemoLabel> label;
    int count = 0;
    int step = 1;
    /// Stored-preference key of the count; empty keeps it for this scene only.
    std::string prefKey;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void OnPointerClick(Platform::PointerEventData& data) override;

    void Increment();
    void Add(int amount);
    void ResetCount();

private:
    void Show();
};

} // namespace App

#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/UI/Pointer.h"

namespace Platform {

/// An on-screen button of the touch-controls kit: it holds its named virtual button while a
/// finger (or the mouse) is down on it, and lets go when the finger comes up, wherever that is,
/// or when the button is switched off.
class TouchButton final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// The virtual button it holds ("Fire", "Reload", "Back", ...).
    std::string buttonName = "Fire";

    void Bind(Binder& binder) override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    bool held() const { return fingers_ > 0; }

private:
    void LetGo();
    int fingers_ = 0;
    std::string heldName_;  // what it holds, should buttonName change meanwhile
};

} // namespace Platform

#pragma once
#include "Platform/Core/Component.h"

namespace Platform {

/// Lets scene data switch an object on and off: a button's click can show a panel or close a
/// dialog without code of its own. The operations act on the object that carries the switch.
class ActiveSwitch final : public Component {
public:
    void Show();
    void Hide();
    void Toggle();
    void SetActive(bool active);

    void Bind(Binder& binder) override;
};

} // namespace Platform

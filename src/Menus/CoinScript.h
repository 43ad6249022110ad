#pragma once
#include "Platform/Core/Component.h"

/// The coin panel: offers 100 coins for a rewarded video (its watch button goes to the ad helper
/// on the same panel) and closes with its cross button.
class CoinScript final : public Platform::Component {
public:
    /// Click sound, panel hidden.
    void CrossButtonClicked();

    void Bind(Platform::Binder& binder) override;
};

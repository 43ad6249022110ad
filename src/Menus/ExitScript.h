#pragma once
#include "Platform/Core/Component.h"

/// The exit dialog the back key opens in the main menu: an interstitial each time it opens, and a
/// yes button that quits and a no button that closes it.
class ExitScript final : public Platform::Component {
public:
    static constexpr int interstitialPlacement = 0;

    /// Quits the application.
    void ExitGame();
    /// The no button: click sound, dialog hidden.
    void CloseDialog();

    void Bind(Platform::Binder& binder) override;
    /// Requests the interstitial at placement 0.
    void OnEnable() override;
};

#pragma once
#include "Platform/Component.h"

/// The exit dialog the back key opens in the main menu: an interstitial each time it opens, and a
/// yes button that quits. Closing it without quitting is wired in the scene.
class ExitScript final : public Platform::Component {
public:
    static constexpr int interstitialPlacement = 0;

    /// Quits the application.
    void ExitGame();

    void Bind(Platform::Binder& binder) override;
    /// Requests the interstitial at placement 0.
    void OnEnable() override;
};

#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace App {

/// Stands in for the ad and analytics services: records what it is asked for where the script
/// driver reads it.
class DemoServices final : public Platform::Component {
public:
    void Bind(Platform::Binder& binder) override;

    void SendAnalytics(std::string eventName);
    /// kind: interstitial, banner or rewarded.
    void RequestAd(std::string kind, int placement);
};

} // namespace App

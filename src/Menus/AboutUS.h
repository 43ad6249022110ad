#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// The about-us panel. Its two navigation buttons raise onAUbuttonclick (0 more apps, 1 back) for
/// the menu manager; its link buttons open the maker's social pages and the privacy policy.
class AboutUS final : public Platform::Component {
public:
    static inline Platform::Event<int> onAUbuttonclick;

    static constexpr int privacyPolicyButton = 4;

    /// Raises onAUbuttonclick(index).
    void buttonClick(int index);
    /// Click sound; 0..3 open the four social pages, 4 the privacy policy; other values nothing.
    void btnAction(int index);

    void Bind(Platform::Binder& binder) override;
};

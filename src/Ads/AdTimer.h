#pragma once
#include "Platform/Core/Component.h"

namespace Platform {
class Text;
}

/// The countdown overlay before a free-hunt interstitial: freezes the game, counts 3, 2, 1, 0,
/// asks for an interstitial, then gives the game back and switches its object off. Every wait is
/// real time, since the game stands still meanwhile.
class AdTimer final : public Platform::Component {
public:
    /// Shows the count.
    Platform::Ref<Platform::Text> timerText;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;

private:
    Platform::Routine Countdown();
    /// The count display: the object's first child.
    Platform::GameObject* CountDisplay() const;
};

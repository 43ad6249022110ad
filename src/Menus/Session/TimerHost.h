#pragma once
#include "Platform/Core/Component.h"

class LevelScript;

namespace Sniper {

/// What the level countdown asks of the gameplay hub: the level being played, and the call to make
/// when its time runs out. The hub (a component) implements it and registers itself when it is
/// created; the registration ends by itself when the hub is destroyed.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    /// The level being played, or nullptr.
    virtual LevelScript* CurrentLevelScript() const = 0;
    /// The countdown reached zero.
    virtual void OnTimeFinished() = 0;

    /// The registered hub, or nullptr when none is registered or it has been destroyed.
    static TimerHost* Current();

protected:
    /// Makes this hub the one the countdown reaches; it must be a component.
    void RegisterAsTimerHost();

private:
    static inline Platform::Ref<Platform::Component> registered_;
};

} // namespace Sniper

#include "Menus/Session/TimerHost.h"

#include <cassert>

namespace Sniper {

TimerHost* TimerHost::Current() { return dynamic_cast<TimerHost*>(registered_.Get()); }

void TimerHost::RegisterAsTimerHost() {
    auto* component = dynamic_cast<Platform::Component*>(this);
    assert(component && "a timer host is a component");
    registered_ = component;
}

} // namespace Sniper

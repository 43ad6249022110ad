#include "Gameplay/Levels/LevelHost.h"

namespace Sniper {

const std::vector<Platform::Ref<Platform::Transform>>& LevelHost::Waypoints() const {
    static const std::vector<Platform::Ref<Platform::Transform>> none;
    return none;
}

LevelHost* LevelHost::Current() { return dynamic_cast<LevelHost*>(TimerHost::Current()); }

} // namespace Sniper

#include "Gameplay/Levels/LevelHost.h"

namespace Sniper {

LevelHost* LevelHost::Current() { return dynamic_cast<LevelHost*>(TimerHost::Current()); }

} // namespace Sniper

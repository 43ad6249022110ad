#include "App/Demo/DemoClock.h"

#include "Platform/Core/WallClock.h"

namespace App {

SNIPER_COMPONENT(DemoClock);

void DemoClock::Bind(Platform::Binder& binder) { binder("label", label); }

void DemoClock::Update() {
    // Looked up every frame, so an absent label is simply skipped.
    if (DemoLabel* shown = label.Get()) shown->text = Platform::WallClock::NowText();
}

} // namespace App

#include "App/Demo/DemoBlinker.h"

#include "Platform/Core/Log.h"

namespace App {

SNIPER_COMPONENT(DemoBlinker);

void DemoBlinker::Bind(Platform::Binder& binder) {
    binder("target", target)("interval", interval)("realTime", realTime)("blinks", blinks);
    binder.Operation("StartBlinking", this, &DemoBlinker::StartBlinking)
        .Operation("StopBlinking", this, &DemoBlinker::StopBlinking);
}

void DemoBlinker::Start() { StartBlinking(); }

void DemoBlinker::StartBlinking() {
    // Ending a running routine first keeps a second call from leaving two that toggle against each
    // other; the wait also starts afresh.
    StopRoutine("Blink");
    StartRoutine(Blink(), "Blink");
}

// The target stays as the last blink left it, possibly switched off.
void DemoBlinker::StopBlinking() { StopRoutine("Blink"); }

Platform::Routine DemoBlinker::Blink() {
    while (true) {
        // The wait comes first, so the target changes one interval after the start. Both realTime
        // and interval are read again each round, so a change applies from the next wait.
        if (realTime) co_await Platform::WaitForSecondsRealtime(interval);
        else co_await Platform::WaitForSeconds(interval);
        if (Platform::GameObject* blinking = target.Get()) blinking->SetActive(!blinking->activeSelf());
        // Counts rounds even when there is no target to switch.
        ++blinks;
        Platform::Log::Write("DemoBlinker: " + gameObject().Path() + " blink " + std::to_string(blinks));
    }
}

} // namespace App

#include "App/Demo/DemoControls.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"

namespace App {

SNIPER_COMPONENT(DemoControls);

void DemoControls::Bind(Platform::Binder& binder) {
    binder.Operation("SetTimeScale", this, &DemoControls::SetTimeScale)
        .Operation("SetPhysicsStep", this, &DemoControls::SetPhysicsStep)
        .Operation("LoadScene", this, &DemoControls::LoadScene)
        .Operation("WriteLog", this, &DemoControls::WriteLog);
}

// Applies to the whole engine, not just this object: a scale of 0 also holds a DemoBlinker that
// waits on game time.
void DemoControls::SetTimeScale(float scale) { Platform::Time::SetTimeScale(scale); }
void DemoControls::SetPhysicsStep(float seconds) { Platform::Time::SetFixedDeltaTime(seconds); }
void DemoControls::LoadScene(std::string name) { Platform::SceneManager::LoadScene(name); }
void DemoControls::WriteLog(std::string line) { Platform::Log::Write(line); }

} // namespace App

/*
 * Sets the game's time scale to 1 on Start and logs its current value once per Update.
 */
#include "Weapons/TimeScaleHandler.h"

#include <sstream>

#include "Platform/Log.h"
#include "Platform/Time.h"

SNIPER_COMPONENT(TimeScaleHandler);

void TimeScaleHandler::Start() { Platform::Time::SetTimeScale(1); }

void TimeScaleHandler::Update() {
    std::ostringstream line;
    line << "Time = " << Platform::Time::timeScale();
    Platform::Log::Write(line.str());
}

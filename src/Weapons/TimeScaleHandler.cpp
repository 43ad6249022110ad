#include "Weapons/TimeScaleHandler.h"

#include <sstream>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

SNIPER_COMPONENT(TimeScaleHandler);

void TimeScaleHandler::Start() { Platform::Time::SetTimeScale(1); }

void TimeScaleHandler::Update() {
    std::ostringstream line;
    line << "Time = " << Platform::Time::timeScale();
    Platform::Log::Write(line.str());
}

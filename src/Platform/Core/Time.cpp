#include "Platform/Core/Time.h"

#include <algorithm>

namespace Platform {

void Time::Reset() {
    time_ = realtime_ = fixedTime_ = levelLoadTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inPhysicsStep_ = false;
}

void Time::BeginFrame(double realStep) {
    realStep = std::max(0.0, realStep);
    ++frameCount_;
    realtime_ += realStep;
    unscaledDeltaTime_ = static_cast<float>(realStep);
    deltaTime_ = std::min(static_cast<float>(realStep), maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
}

int Time::TakePhysicsSteps() {
    int steps = 0;
    // A little slack so that a frame step equal to the physics step always gives one step.
    while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9 && steps < maxPhysicsStepsPerFrame) {
        fixedTime_ += fixedDeltaTime_;
        ++steps;
    }
    if (steps == maxPhysicsStepsPerFrame) fixedTime_ = std::max(fixedTime_, time_ - fixedDeltaTime_);
    return steps;
}

} // namespace Platform

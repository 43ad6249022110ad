#include "Platform/Core/Component.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/RoutineRunner.h"
#include "Platform/Core/Transform.h"

namespace Platform {

Component::~Component() {
    // Every way of freeing a component stops its routines first; this keeps a routine from ever
    // resuming into a freed component all the same.
    if (firstRoutine_ && Engine::Exists()) RoutineRunner::Current().StopAll(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Lifecycle::ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    return RoutineRunner::Current().Start(*this, std::move(routine), name);
}
void Component::StopRoutine(RoutineHandle handle) { RoutineRunner::Current().Stop(*this, handle); }
void Component::StopRoutine(std::string_view name) { RoutineRunner::Current().Stop(*this, name); }
void Component::StopAllRoutines() { RoutineRunner::Current().StopAll(*this); }
bool Component::IsRunning(std::string_view name) const { return RoutineRunner::Current().IsRunning(*this, name); }

namespace {
Routine DelayedCall(double delay, std::function<void()> action) {
    co_await WaitForSeconds(delay);
    action();
}
Routine RepeatingCall(double delay, double rate, std::function<void()> action) {
    co_await WaitForSeconds(delay);
    for (;;) {
        action();
        co_await WaitForSeconds(rate);
    }
}
} // namespace

void Component::Invoke(std::string_view name, double delay, std::function<void()> action) {
    StartRoutine(DelayedCall(delay, std::move(action)), name);
}

void Component::InvokeRepeating(std::string_view name, double delay, double rate, std::function<void()> action) {
    StartRoutine(RepeatingCall(delay, rate, std::move(action)), name);
}

} // namespace Platform

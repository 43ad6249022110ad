#include "Platform/Animation/Tween.h"

#include <utility>

#include "Platform/Animation/Tweens.h"
#include "Platform/Animation/detail/TweenState.h"
#include "Platform/Core/Engine.h"

namespace Platform {

detail::TweenState* Tween::State() const {
    if (serial_ == 0 || !Engine::Exists()) return nullptr;
    return Tweens::Current().Find(slot_, serial_);
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* state = State()) state->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* state = State()) state->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* state = State()) {
        state->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
    if (auto* state = State()) state->clock = clock;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* state = State()) {
        state->target = target.Id();
        state->keyed = true;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
    if (auto* state = State()) state->onStart = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (auto* state = State()) state->onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> call) {
    if (auto* state = State()) state->onStepComplete = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto* state = State()) state->onComplete = std::move(call);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* state = State();
    if (!state) return;
    if (complete) Tweens::Current().Finish(*state);
    else state->killed = true;
}

void Tween::Pause() {
    if (auto* state = State()) state->paused = true;
}

void Tween::Play() {
    if (auto* state = State()) state->paused = false;
}

bool Tween::IsActive() const { return State() != nullptr; }

bool Tween::IsPlaying() const {
    const auto* state = State();
    return state && !state->paused;
}

float Tween::Duration(bool includeLoops) const {
    const auto* state = State();
    if (!state) return 0;
    if (!includeLoops) return static_cast<float>(state->duration);
    return state->loops < 0 ? -1.0f : static_cast<float>(state->ActiveLength());
}

float Tween::Elapsed() const {
    const auto* state = State();
    return state ? static_cast<float>(state->time) : 0;
}

} // namespace Platform

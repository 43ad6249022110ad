#pragma once
#include <functional>

#include "Platform/Animation/Tween.h"

namespace Platform {

/// A tween made of tweens and calls placed on one timeline; it steps them itself, on its own clock,
/// with its own delay and loops. Tweens given to it must be new (not yet stepped) and leave the
/// engine's own list. Items at the same time run in the order they were added.
///     tweens.Sequence().Append(move).Join(turn).AppendInterval(1).AppendCallback(next);
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    /// Places the tween at the end of the sequence.
    TweenSequence& Append(Tween tween);
    /// Places the tween at the start of the last appended, joined or inserted one.
    TweenSequence& Join(Tween tween);
    /// Places the tween at time seconds from the start of the sequence.
    TweenSequence& Insert(float time, Tween tween);
    /// Adds seconds of nothing at the end.
    TweenSequence& AppendInterval(float seconds);
    /// Calls call when the sequence reaches its current end.
    TweenSequence& AppendCallback(std::function<void()> call);
    /// Calls call when the sequence passes time seconds (either way, when it plays back and forth).
    TweenSequence& InsertCallback(float time, std::function<void()> call);

    // The options of Tween, returning the sequence so that building can go on.
    TweenSequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    TweenSequence& SetClock(TweenClock clock) { Tween::SetClock(clock); return *this; }
    TweenSequence& SetTarget(const Object& target) { Tween::SetTarget(target); return *this; }
    TweenSequence& OnStart(std::function<void()> call) { Tween::OnStart(std::move(call)); return *this; }
    TweenSequence& OnUpdate(std::function<void()> call) { Tween::OnUpdate(std::move(call)); return *this; }
    TweenSequence& OnStepComplete(std::function<void()> call) {
        Tween::OnStepComplete(std::move(call));
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> call) { Tween::OnComplete(std::move(call)); return *this; }
    /// A sequence plays its items with their own curves.
    TweenSequence& SetEase(Ease) = delete;

private:
    friend class Tweens;
    TweenSequence(std::uint32_t slot, std::uint32_t serial) : Tween(slot, serial) {}
    void Place(double time, Tween tween);
};

} // namespace Platform

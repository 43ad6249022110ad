#pragma once
#include <cstdint>
#include <functional>

#include "Platform/Animation/Easing.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Object.h"

namespace Platform {

namespace detail {
struct TweenState;
}

/// How a tween with loops repeats: from its start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// The clock a tween runs on: game time (follows the time scale, stands still at 0) or real time.
enum class TweenClock { GameTime, RealTime };

/// How a rotation to Euler angles turns: the shortest way, or through the angles as given (more than a turn).
enum class RotateMode { Fast, FastBeyond360 };

/// Handle on a tween (or sequence) run by the engine's Tweens. It reads as inactive once the tween has
/// completed or been killed; using an inactive handle does nothing. Options are set just after creation,
/// before the frame that first steps the tween:
///     tweens.Move(transform, end, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
class Tween {
public:
    Tween() = default;

    /// Seconds to wait before the tween starts (once, not per loop).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// Plays count times in all; -1 repeats for ever. A yoyo loop counts each way as one play.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetClock(TweenClock clock);
    /// Keys the tween to an object for Tweens::Kill and IsTweening; it stops silently once the object is gone.
    Tween& SetTarget(const Object& target);
    /// Called once, when the delay is over and the start value has been read.
    Tween& OnStart(std::function<void()> call);
    /// Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> call);
    /// Called at the end of each play of a tween with loops.
    Tween& OnStepComplete(std::function<void()> call);
    /// Called once, when the last play ends or the tween is killed with completion.
    Tween& OnComplete(std::function<void()> call);

    /// Stops the tween; with complete, it first jumps to its end and calls its complete callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds of one play, or of every play (not counting the delay); -1 for ever.
    float Duration(bool includeLoops = true) const;
    /// Seconds the tween has run, its delay included.
    float Elapsed() const;

protected:
    friend class Tweens;
    friend class TweenSequence;
    Tween(std::uint32_t slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}
    /// The live state, or nullptr once the tween is gone.
    detail::TweenState* State() const;

    std::uint32_t slot_ = 0;
    std::uint32_t serial_ = 0;  // 0: an empty handle
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::LoopType, {"Restart", Platform::LoopType::Restart}, {"Yoyo", Platform::LoopType::Yoyo});

#pragma once
// Internal to the tweens: the state behind a Tween handle. Only the tween sources include this.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/Animation/Easing.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Object.h"

namespace Platform::detail {

/// What a tween changes: it reads its start when the tween starts and applies eased progress
/// (0 the start, 1 the end, beyond for overshooting curves).
struct TweenDriver {
    virtual ~TweenDriver() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

inline constexpr std::uint32_t noSlot = std::numeric_limits<std::uint32_t>::max();

/// One thing on a sequence's timeline: a tween (slot) or a call.
struct SequenceItem {
    double start = 0;
    std::uint32_t slot = noSlot;
    std::function<void()> call;
};

struct TweenState {
    std::uint32_t serial = 0;  // matches the handles; 0 while the slot is free
    std::uint32_t slot = 0;
    std::unique_ptr<TweenDriver> driver;  // empty for sequences
    bool isSequence = false;
    std::vector<SequenceItem> items;      // sequences: sorted by start, ties in the order added
    double lastPlaced = 0;                // sequences: start of the last placed tween (for Join)

    ObjectId target;
    bool keyed = false;  // stops once target is gone
    float delay = 0;
    double duration = 0;  // of one play; a sequence's is its length
    int loops = 1;        // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::defaultEase;
    TweenClock clock = TweenClock::GameTime;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // Where it is.
    std::uint32_t parent = noSlot;  // the sequence that steps it
    double time = 0;                // seconds since it was made, the delay included
    double lastLocal = -1;          // sequences: position on the timeline at the last step; -1 before the start
    int loop = 0;                   // current play
    bool started = false;
    bool atEnd = false;
    bool paused = false;
    bool killed = false;
    bool finishing = false;

    bool TargetGone() const { return keyed && !Object::Resolve(target); }
    /// Seconds of all plays after the delay; infinite for ever.
    double ActiveLength() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    /// Seconds it takes inside a sequence: the delay and every play (one, when it repeats for ever).
    double Span() const { return delay + duration * (loops < 0 ? 1 : loops); }
};

} // namespace Platform::detail

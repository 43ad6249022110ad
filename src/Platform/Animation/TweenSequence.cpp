#include "Platform/Animation/TweenSequence.h"

#include <utility>

#include "Platform/Animation/Tweens.h"
#include "Platform/Animation/detail/TweenState.h"

namespace Platform {

void TweenSequence::Place(double time, Tween tween) {
    if (auto* state = State()) Tweens::Current().Place(*state, time, tween);
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (auto* state = State()) Place(state->duration, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    if (auto* state = State()) Place(state->lastPlaced, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, Tween tween) {
    Place(time > 0 ? time : 0, tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto* state = State(); state && seconds > 0) state->duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> call) {
    if (auto* state = State()) InsertCallback(static_cast<float>(state->duration), std::move(call));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> call) {
    auto* state = State();
    if (!state) return *this;
    const double start = time > 0 ? time : 0;
    auto& items = state->items;
    auto at = items.begin();
    while (at != items.end() && at->start <= start) ++at;
    items.insert(at, detail::SequenceItem{start, detail::noSlot, std::move(call)});
    if (start > state->duration) state->duration = start;
    return *this;
}

} // namespace Platform

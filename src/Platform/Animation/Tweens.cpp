#include "Platform/Animation/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "Platform/Animation/detail/TweenState.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace Platform {
namespace {

using detail::noSlot;
using detail::TweenDriver;
using detail::TweenState;

// Counts across engines, so a handle kept from an earlier engine never matches a later tween.
std::uint32_t lastSerial = 0;
std::uint32_t NewSerial() {
    if (++lastSerial == 0) ++lastSerial;
    return lastSerial;
}

void Call(const std::function<void()>& call) {
    if (call) call();
}

// ---- interpolation of each value type (progress may leave [0, 1] for overshooting curves) ----
float Interpolate(float a, float b, float p) { return a + (b - a) * p; }
int Interpolate(int a, int b, float p) {
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * p));
}
Vector2 Interpolate(const Vector2& a, const Vector2& b, float p) { return a + (b - a) * p; }
Vector3 Interpolate(const Vector3& a, const Vector3& b, float p) { return a + (b - a) * p; }
Color Interpolate(const Color& a, const Color& b, float p) {
    return {Interpolate(a.r, b.r, p), Interpolate(a.g, b.g, p), Interpolate(a.b, b.b, p), Interpolate(a.a, b.a, p)};
}
/// The shortest way round.
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float p) { return glm::normalize(glm::slerp(a, b, p)); }

/// Exactly the start and end values at the ends, whatever rounding the blend would do.
template <class T>
T Between(const T& start, const T& end, float progress) {
    if (progress == 0.0f) return start;
    if (progress == 1.0f) return end;
    return Interpolate(start, end, progress);
}

template <class T>
struct ValueDriver final : TweenDriver {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    void Capture() override { start = getter(); }
    void Apply(float eased) override { setter(Between(start, end, eased)); }
};

/// Moves through a path of offsets from the start, made when the shake is created.
struct ShakeDriver final : TweenDriver {
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    std::vector<Vector3> path;  // first and last are zero
    Vector3 start{0, 0, 0};
    void Capture() override { start = getter(); }
    void Apply(float eased) override {
        if (eased <= 0.0f || eased >= 1.0f) return setter(start);
        const float along = eased * static_cast<float>(path.size() - 1);
        const std::size_t leg = std::min(static_cast<std::size_t>(along), path.size() - 2);
        const float within = along - static_cast<float>(leg);
        setter(start + path[leg] + (path[leg + 1] - path[leg]) * within);
    }
};

/// A swing that dies away: positive half-waves reach punch, negative ones elasticity of it.
struct PunchDriver final : TweenDriver {
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 punch{0, 0, 0};
    float swings = 1;
    float elasticity = 1;
    Vector3 start{0, 0, 0};
    void Capture() override { start = getter(); }
    void Apply(float eased) override {
        if (eased <= 0.0f || eased >= 1.0f) return setter(start);
        float wave = std::sin(Mathf::PI * swings * eased) * (1.0f - eased);
        if (wave < 0) wave *= elasticity;
        setter(start + punch * wave);
    }
};

Vector3 PlanarDirection() {
    for (;;) {
        const Vector2 p = Random::insideUnitCircle();
        const float length = glm::length(p);
        if (length > 1e-4f) return Vector3(p / length, 0.0f);
    }
}

/// direction turned by degrees about a random axis square to it (the view axis, in the plane).
Vector3 Turned(const Vector3& direction, float degrees, bool planar) {
    Vector3 axis{0, 0, 1};
    if (!planar) {
        axis = glm::cross(direction, Random::onUnitSphere());
        const float length = glm::length(axis);
        axis = length > 1e-4f ? axis / length : Vector3(0, 1, 0);
    }
    return Quaternions::AngleAxis(degrees, axis) * direction;
}

/// Offsets of a shake: each move goes back roughly the way the last came, turned by up to randomness.
std::vector<Vector3> ShakePath(float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                               bool planar) {
    const int moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    std::vector<Vector3> path;
    path.reserve(static_cast<std::size_t>(moves) + 2);
    path.push_back(Vectors::zero);
    Vector3 direction = planar ? PlanarDirection() : Random::onUnitSphere();
    for (int move = 0; move < moves; ++move) {
        if (move > 0) direction = Turned(-direction, Random::Range(-randomness, randomness), planar);
        const float fade = fadeOut ? 1.0f - static_cast<float>(move) / static_cast<float>(moves) : 1.0f;
        path.push_back(direction * strength * fade);
    }
    path.push_back(Vectors::zero);
    return path;
}

bool PlaysBackward(const TweenState& state, int loop) { return state.loopType == LoopType::Yoyo && loop % 2 == 1; }

/// Progress at the end of the last play: a yoyo with an even number of plays ends where it began.
float EndProgress(const TweenState& state) {
    return state.loopType == LoopType::Yoyo && state.loops > 0 && state.loops % 2 == 0 ? 0.0f : 1.0f;
}

} // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens& Tweens::Current() { return Engine::Current().System<Tweens>(); }

// ---- making ----

TweenState* Tweens::Find(std::uint32_t slot, std::uint32_t serial) const {
    if (slot >= slots_.size()) return nullptr;
    TweenState& state = *slots_[slot];
    return state.serial == serial && !state.killed ? &state : nullptr;
}

TweenState& Tweens::Make(std::unique_ptr<TweenDriver> driver, const Object* target, float duration) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenState>());
    }
    TweenState& state = *slots_[slot];
    state.serial = NewSerial();
    state.slot = slot;
    state.driver = std::move(driver);
    state.duration = duration > 0 ? duration : 0;
    if (target) {
        state.target = target->Id();
        state.keyed = true;
    }
    order_.push_back(slot);
    return state;
}

Tween Tweens::Handle(const TweenState& state) const { return Tween(state.slot, state.serial); }

template <TweenValue T>
Tween Tweens::MakeValue(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                        float duration) {
    auto driver = std::make_unique<ValueDriver<T>>();
    driver->getter = std::move(getter);
    driver->setter = std::move(setter);
    driver->end = end;
    return Handle(Make(std::move(driver), target, duration));
}

template <TweenValue T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
    return MakeValue<T>(nullptr, std::move(getter), std::move(setter), end, duration);
}

template <TweenValue T>
Tween Tweens::To(const Object& target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return MakeValue<T>(&target, std::move(getter), std::move(setter), end, duration);
}

#define SNIPER_TWEEN_VALUE(T)                                                                                 \
    template Tween Tweens::To<T>(std::function<T()>, std::function<void(T)>, T, float);                     \
    template Tween Tweens::To<T>(const Object&, std::function<T()>, std::function<void(T)>, T, float)
SNIPER_TWEEN_VALUE(float);
SNIPER_TWEEN_VALUE(int);
SNIPER_TWEEN_VALUE(Vector2);
SNIPER_TWEEN_VALUE(Vector3);
SNIPER_TWEEN_VALUE(Color);
SNIPER_TWEEN_VALUE(Quaternion);
#undef SNIPER_TWEEN_VALUE

Tween Tweens::FadeAlpha(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                        float endAlpha, float duration) {
    auto alpha = [getter] { return getter().a; };
    auto setAlpha = [getter, setter = std::move(setter)](float a) {
        Color color = getter();
        color.a = a;
        setter(color);
    };
    return MakeValue<float>(&target, std::move(alpha), std::move(setAlpha), endAlpha, duration);
}

// The transform shortcuts capture the transform itself: they are keyed to it, so nothing calls them
// once it is gone.
Tween Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    return MakeValue<Vector3>(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end,
                              duration);
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    return MakeValue<Vector3>(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                              end, duration);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& endDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return Rotate(transform, Quaternions::FromEuler(endDegrees), duration);
    Transform* t = &transform;
    return MakeValue<Vector3>(t, [t] { return t->eulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); },
                              endDegrees, duration);
}

Tween Tweens::Rotate(Transform& transform, const Quaternion& end, float duration) {
    Transform* t = &transform;
    return MakeValue<Quaternion>(t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end,
                                 duration);
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& endDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotate(transform, Quaternions::FromEuler(endDegrees), duration);
    Transform* t = &transform;
    return MakeValue<Vector3>(t, [t] { return t->localEulerAngles(); },
                              [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endDegrees, duration);
}

Tween Tweens::LocalRotate(Transform& transform, const Quaternion& end, float duration) {
    Transform* t = &transform;
    return MakeValue<Quaternion>(t, [t] { return t->localRotation(); },
                                 [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration);
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    Transform* t = &transform;
    return MakeValue<Vector3>(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end,
                              duration);
}

Tween Tweens::MakeShake(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                        bool planar) {
    auto driver = std::make_unique<ShakeDriver>();
    driver->getter = std::move(getter);
    driver->setter = std::move(setter);
    driver->path = ShakePath(duration, strength, vibrato, randomness, fadeOut, planar);
    TweenState& state = Make(std::move(driver), &target, duration);
    state.ease = Ease::Linear;
    return Handle(state);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    Transform* t = &transform;
    return MakeShake(transform, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                     duration, strength, vibrato, randomness, fadeOut, false);
}

Tween Tweens::Shake(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return MakeShake(target, std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut,
                     false);
}

Tween Tweens::Shake(const Object& target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto getter3 = [getter = std::move(getter)] { return Vector3(getter(), 0.0f); };
    auto setter3 = [setter = std::move(setter)](Vector3 v) { setter(Vector2(v)); };
    return MakeShake(target, std::move(getter3), std::move(setter3), duration, Vector3(strength, strength, 0),
                     vibrato, randomness, fadeOut, true);
}

Tween Tweens::Punch(Transform& transform, bool scale, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
    Transform* t = &transform;
    auto driver = std::make_unique<PunchDriver>();
    if (scale) {
        driver->getter = [t] { return t->localScale(); };
        driver->setter = [t](Vector3 v) { t->SetLocalScale(v); };
    } else {
        driver->getter = [t] { return t->localPosition(); };
        driver->setter = [t](Vector3 v) { t->SetLocalPosition(v); };
    }
    driver->punch = punch;
    driver->swings = static_cast<float>(std::max(1, vibrato));
    driver->elasticity = Mathf::Clamp01(elasticity);
    TweenState& state = Make(std::move(driver), t, duration);
    state.ease = Ease::Linear;
    return Handle(state);
}

Tween Tweens::PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(transform, false, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, true, punch, duration, vibrato, elasticity);
}

TweenSequence Tweens::Sequence() {
    TweenState& state = Make(nullptr, nullptr, 0);
    state.isSequence = true;
    return TweenSequence(state.slot, state.serial);
}

void Tweens::Place(TweenState& sequence, double time, Tween tween) {
    TweenState* child = tween.State();
    const bool placeable = child && child != &sequence && child->parent == noSlot && !child->started &&
                           !sequence.started;
    assert(placeable && "place only new tweens, into a sequence that has not started");
    if (!placeable) return;
    child->parent = sequence.slot;
    auto& items = sequence.items;
    auto at = items.begin();
    while (at != items.end() && at->start <= time) ++at;
    items.insert(at, detail::SequenceItem{time, child->slot, {}});
    sequence.lastPlaced = time;
    sequence.duration = std::max(sequence.duration, time + child->Span());
}

// ---- control ----

bool Tweens::Drives(const TweenState& state, ObjectId target) const {
    if (state.keyed && state.target == target) return true;
    for (const auto& item : state.items)
        if (item.slot != noSlot && !At(item.slot).killed && Drives(At(item.slot), target)) return true;
    return false;
}

int Tweens::Kill(const Object& target, bool complete) {
    int stopped = 0;
    const ObjectId id = target.Id();
    const std::size_t count = order_.size();  // tweens that completing ones make are not stopped
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& state = At(order_[i]);
        if (state.killed || state.parent != noSlot || !Drives(state, id)) continue;
        ++stopped;
        if (complete) Finish(state);
        state.killed = true;
    }
    return stopped;
}

int Tweens::KillAll(bool complete) {
    int stopped = 0;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& state = At(order_[i]);
        if (state.killed || state.parent != noSlot) continue;
        ++stopped;
        if (complete) Finish(state);
        state.killed = true;
    }
    return stopped;
}

bool Tweens::IsTweening(const Object& target) const {
    const ObjectId id = target.Id();
    for (std::uint32_t slot : order_) {
        const TweenState& state = At(slot);
        if (!state.killed && state.parent == noSlot && !state.TargetGone() && Drives(state, id)) return true;
    }
    return false;
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(), [this](std::uint32_t slot) {
        const TweenState& state = At(slot);
        return !state.killed && state.parent == noSlot;
    }));
}

// ---- stepping ----

void Tweens::AfterUpdate() { Step(Time::deltaTime(), Time::unscaledDeltaTime()); }

void Tweens::Step(float gameStep, float realStep) {
    stepping_ = true;
    const std::size_t count = order_.size();  // tweens made during the step start with the next one
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& state = At(order_[i]);
        if (state.killed || state.parent != noSlot || state.paused) continue;
        if (state.TargetGone()) {
            state.killed = true;  // silently: its object is gone
            continue;
        }
        const double step = state.clock == TweenClock::RealTime ? realStep : gameStep;
        if (step <= 0 && state.started) continue;
        Advance(state, state.time + step);
        if (state.atEnd) state.killed = true;
    }
    stepping_ = false;
    Compact();
}

void Tweens::Advance(TweenState& state, double time) {
    if (state.isSequence) AdvanceSequence(state, time);
    else AdvanceTween(state, time);
}

void Tweens::ApplyProgress(TweenState& state, float progress) {
    if (!state.driver || state.TargetGone()) return;
    state.driver->Apply(Easing::Evaluate(state.ease, progress));
}

void Tweens::AdvanceTween(TweenState& state, double time) {
    const double previous = state.time;
    state.time = time;
    const double active = time - state.delay;
    if (active < 0) {
        if (state.started && time < previous) {  // a sequence rewinds it to before its start
            state.atEnd = false;
            state.loop = 0;
            ApplyProgress(state, 0);
        }
        return;
    }
    if (!state.started) {
        state.started = true;
        if (state.driver && !state.TargetGone()) state.driver->Capture();
        Call(state.onStart);
        if (state.killed) return;
    }
    if (active >= state.ActiveLength()) {
        if (state.atEnd) return;
        state.atEnd = true;
        ApplyProgress(state, EndProgress(state));
        Call(state.onUpdate);
        if (state.killed) return;
        if (state.loops != 1) Call(state.onStepComplete);
        if (state.killed) return;
        Call(state.onComplete);
        return;
    }
    state.atEnd = false;
    const int loop = state.duration > 0 ? static_cast<int>(active / state.duration) : 0;
    if (loop > state.loop && time > previous) {
        Call(state.onStepComplete);
        if (state.killed) return;
    }
    state.loop = loop;
    float progress = state.duration > 0 ? static_cast<float>((active - loop * state.duration) / state.duration) : 1;
    if (PlaysBackward(state, loop)) progress = 1 - progress;
    ApplyProgress(state, progress);
    Call(state.onUpdate);
}

void Tweens::AdvanceSequence(TweenState& state, double time) {
    const double previous = state.time;
    state.time = time;
    const double active = time - state.delay;
    const double length = state.duration;
    if (active < 0) {
        if (state.started && time < previous) {  // an outer sequence rewinds it
            MoveItems(state, state.lastLocal, 0, false);
            state.lastLocal = -1;
            state.loop = 0;
            state.atEnd = false;
        }
        return;
    }
    if (!state.started) {
        state.started = true;
        Call(state.onStart);
        if (state.killed) return;
    }
    const bool finished = active >= state.ActiveLength();
    if (finished && state.atEnd) return;
    int loop = 0;
    double within = 0;  // seconds into the current play
    if (finished) {
        loop = std::max(0, state.loops - 1);
        within = length;
    } else if (length > 0) {
        loop = static_cast<int>(active / length);
        within = active - loop * length;
    }
    if (time < previous) {  // rewound by an outer sequence: follow quietly
        state.loop = loop;
        state.atEnd = false;
        MoveItems(state, state.lastLocal, PlaysBackward(state, loop) ? length - within : within, false);
        return;
    }
    while (state.loop < loop) {  // finish each play passed, then begin the next
        MoveItems(state, state.lastLocal, PlaysBackward(state, state.loop) ? 0 : length, true);
        if (state.killed) return;
        Call(state.onStepComplete);
        if (state.killed) return;
        ++state.loop;
        if (state.loopType == LoopType::Restart) {
            MoveItems(state, state.lastLocal, 0, false);
            state.lastLocal = -1;  // so that items at 0 run again
        }
    }
    MoveItems(state, state.lastLocal, PlaysBackward(state, loop) ? length - within : within, true);
    if (state.killed) return;
    Call(state.onUpdate);
    if (state.killed || !finished) return;
    state.atEnd = true;
    if (state.loops != 1) Call(state.onStepComplete);
    if (state.killed) return;
    Call(state.onComplete);
}

void Tweens::MoveItems(TweenState& sequence, double from, double to, bool callbacks) {
    auto& items = sequence.items;
    const bool forward = to >= from;
    for (std::size_t n = 0; n < items.size(); ++n) {
        // Forward, items run in timeline order; backward, in reverse, so earlier ones have the last word.
        const auto& item = items[forward ? n : items.size() - 1 - n];
        if (item.slot != noSlot) {
            TweenState& child = At(item.slot);
            if (!child.killed && !child.TargetGone()) Advance(child, to - item.start);
        } else if (callbacks && (forward ? from < item.start && item.start <= to
                                         : to <= item.start && item.start < from)) {
            sequence.lastLocal = item.start;  // a call that completes the sequence does not run itself again
            Call(item.call);
        }
        if (sequence.killed) return;
    }
    sequence.lastLocal = to;
}

void Tweens::Finish(TweenState& state) {
    if (state.killed || state.finishing) return;
    if (state.TargetGone()) {
        state.killed = true;
        return;
    }
    state.finishing = true;
    if (state.loops >= 0) {
        Advance(state, state.delay + state.ActiveLength());  // runs to the end with every call on the way
    } else {
        // A tween that repeats for ever ends its current play.
        if (!state.started) {
            state.started = true;
            if (state.driver) state.driver->Capture();
            Call(state.onStart);
        }
        const bool backward = PlaysBackward(state, state.loop);
        if (state.isSequence) MoveItems(state, state.lastLocal, backward ? 0 : state.duration, true);
        else ApplyProgress(state, backward ? 0.0f : 1.0f);
        if (!state.killed) Call(state.onUpdate);
        if (!state.killed) Call(state.onComplete);
    }
    state.finishing = false;
    state.killed = true;
}

void Tweens::Release(std::uint32_t slot) {
    TweenState& state = At(slot);
    for (const auto& item : state.items)
        if (item.slot != noSlot) Release(item.slot);
    state = TweenState{};
    freeSlots_.push_back(slot);
}

void Tweens::Compact() {
    for (std::uint32_t slot : order_) {
        const TweenState& state = At(slot);
        if (state.serial != 0 && state.killed && state.parent == noSlot) Release(slot);
    }
    std::erase_if(order_, [this](std::uint32_t slot) {
        const TweenState& state = At(slot);
        return state.serial == 0 || state.parent != noSlot;
    });
}

} // namespace Platform

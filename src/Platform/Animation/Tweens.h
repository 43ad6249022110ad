#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Animation/TweenSequence.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"

namespace Platform {

class Transform;

namespace detail {
struct TweenState;
struct TweenDriver;
}

/// The value types a tween can drive.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                     std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

/// The engine's tweens: makes them and steps them once a frame, after the routines (see Engine::RunFrame).
/// Reach it with Tweens::Current() (the engine's own instance). A tween reads its start value when its
/// delay is over. Tweens keyed to an object (the transform shortcuts, the target variants) stop silently
/// once that object is destroyed; unkeyed ones must only capture what outlives them.
/// Stepping allocates nothing: a tween's state and callbacks are made when it is created.
class Tweens final : public EngineSystem {
public:
    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    static Tweens& Current();

    // ---- values through a getter and a setter; end's type picks the value type ----
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
             T end, float duration);
    /// Keyed to target: stops silently once it is destroyed (the getter and setter are not called again).
    template <TweenValue T>
    Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    /// Tweens only the alpha of a colour (an image's opacity); the other channels are read at each step.
    Tween FadeAlpha(const Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                    float endAlpha, float duration);

    // ---- transforms (keyed to the transform) ----
    Tween Move(Transform& transform, const Vector3& end, float duration);
    Tween LocalMove(Transform& transform, const Vector3& end, float duration);
    /// Turns to Euler angles in degrees (world rotation).
    Tween Rotate(Transform& transform, const Vector3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween Rotate(Transform& transform, const Quaternion& end, float duration);
    Tween LocalRotate(Transform& transform, const Vector3& endDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& transform, const Quaternion& end, float duration);
    /// Local scale.
    Tween Scale(Transform& transform, const Vector3& end, float duration);
    Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vector3(end), duration); }

    // ---- shakes and punches: they end exactly where they started ----
    /// Shakes the local position: vibrato moves a second, each turned from the last by up to randomness
    /// degrees, shrinking to nothing with fadeOut. Linear by default; random numbers come from Random.
    Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
    Tween ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true) {
        return ShakePosition(transform, duration, Vector3(strength), vibrato, randomness, fadeOut);
    }
    Tween Shake(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                bool fadeOut = true);
    /// A shake in the plane (an interface element's anchored position).
    Tween Shake(const Object& target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                float duration, float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
    /// Pushes the local position by punch and springs back, vibrato swings over the duration; elasticity
    /// (0 to 1) is how far the swings go past the start.
    Tween PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1);

    // ---- sequences ----
    TweenSequence Sequence();

    // ---- control ----
    /// Stops every tween keyed to target (and every sequence holding one); with complete, each first jumps
    /// to its end and calls its complete callback. Returns how many were stopped.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    /// Live tweens and sequences (a sequence's tweens not counted).
    std::size_t Count() const;

    /// Advances every tween: those on game time by gameStep, those on real time by realStep.
    void Step(float gameStep, float realStep);
    void AfterUpdate() override;

private:
    Tween Punch(Transform& transform, bool scale, const Vector3& punch, float duration, int vibrato,
                float elasticity);
    friend class Tween;
    friend class TweenSequence;
    detail::TweenState* Find(std::uint32_t slot, std::uint32_t serial) const;
    detail::TweenState& Make(std::unique_ptr<detail::TweenDriver> driver, const Object* target, float duration);
    Tween Handle(const detail::TweenState& state) const;
    template <TweenValue T>
    Tween MakeValue(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                    float duration);
    Tween MakeShake(const Object& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                    bool planar);

    // The timeline: moving a tween or sequence to a time, with its callbacks.
    void Advance(detail::TweenState& state, double time);
    void AdvanceTween(detail::TweenState& state, double time);
    void AdvanceSequence(detail::TweenState& state, double time);
    void MoveItems(detail::TweenState& sequence, double from, double to, bool callbacks);
    void ApplyProgress(detail::TweenState& state, float progress);
    /// Jumps to the end with the complete callback, then stops.
    void Finish(detail::TweenState& state);
    void Place(detail::TweenState& sequence, double time, Tween tween);
    bool Drives(const detail::TweenState& state, ObjectId target) const;
    detail::TweenState& At(std::uint32_t slot) const { return *slots_[slot]; }
    void Release(std::uint32_t slot);
    void Compact();

    std::vector<std::unique_ptr<detail::TweenState>> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // top-level tweens and sequences, in the order they were made
    bool stepping_ = false;
};

} // namespace Platform

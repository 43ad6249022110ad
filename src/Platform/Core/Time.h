#pragma once
#include <cstdint>

namespace Platform {

/// The engine's clocks. Game time and its frame step follow the time scale; real time does not.
/// In headless runs the real clock is virtual and advances a fixed step per frame.
class Time {
public:
    /// Game seconds since start-up, scaled by the time scale.
    static double time() { return time_; }
    /// Game seconds of this frame (the physics step inside physics calls).
    static float deltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Frame step smoothed over recent frames.
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    /// Real seconds since start-up, not scaled.
    static double realtimeSinceStartup() { return realtime_; }
    static double unscaledTime() { return realtime_; }
    static double timeSinceLevelLoad() { return time_ - levelLoadTime_; }
    static std::uint64_t frameCount() { return frameCount_; }

    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Game seconds per physics step. Usually 0.02.
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-5f ? step : 1e-5f; }
    /// Longest game step of one frame, so a stall does not make the world jump.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static bool inPhysicsStep() { return inPhysicsStep_; }

    // ---- driven by the engine ----
    static void Reset();
    /// Starts a frame that took realStep seconds of real time.
    static void BeginFrame(double realStep);
    /// Number of physics steps that fall due this frame, advancing the physics clock by them.
    static int TakePhysicsSteps();
    static void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
    static void MarkLevelLoaded() { levelLoadTime_ = time_; }
    static constexpr int maxPhysicsStepsPerFrame = 10;

private:
    static inline double time_ = 0, realtime_ = 0, fixedTime_ = 0, levelLoadTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    static inline float timeScale_ = 1, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
    static inline std::uint64_t frameCount_ = 0;
    static inline bool inPhysicsStep_ = false;
};

} // namespace Platform

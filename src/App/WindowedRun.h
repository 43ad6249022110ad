#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "Platform/Core/Engine.h"

namespace Platform {
class FrameRenderer;
class Window;
}

namespace App {

struct CommandLine;
class SessionRecorder;

/// The game in its window: the engine with the window, its renderer and the sound card in place,
/// run on the real clock until the window closes or the game quits. With --script the script
/// drives the frames instead; --screenshot and --bench-frames end the run with a picture or figures.
class WindowedRun {
public:
    using Clock = std::chrono::steady_clock;
    /// Returns the process exit code, as Program::Main does.
    static int Run(const CommandLine& options, const Platform::Engine::Options& engineOptions);

    /// The scene a windowed run starts with: --scene, else "LoadingScene" when the assets have it, else "Demo".
    static std::string StartScene(const CommandLine& options, const Platform::Engine& engine);

    /// Frames the real-clock loop runs before it takes a screenshot.
    static constexpr int screenshotFrame = 30;
    /// Frames drawn before a bench starts measuring (shaders compiled, meshes uploaded).
    static constexpr int benchWarmUpFrames = 20;
    /// The longest real step one frame takes: a stall does not make the world jump.
    static constexpr double longestStep = 0.25;

private:
    WindowedRun(const CommandLine& options, Platform::Engine& engine);
    ~WindowedRun();
    bool Open(std::string& error);
    int Loop();
    /// The real-clock loop's step: the time since the last frame; a fixed one while recording.
    double NextStep(Clock::time_point& last);
    int RunScript();
    int Bench();
    /// Draws one more frame, reads it back and writes it to the --screenshot file.
    int Screenshot(int code);
    int SaveCapture(int code);
    /// Adds a frame to the figures and, each second, prints them when asked for.
    void Report(double frameSeconds);

    const CommandLine& options_;
    Platform::Engine& engine_;
    std::unique_ptr<Platform::Window> window_;
    std::unique_ptr<Platform::FrameRenderer> renderer_;
    SessionRecorder* recorder_ = nullptr;
    // The figures of the current second.
    int reportFrames_ = 0;
    double reportSeconds_ = 0, reportDrawSeconds_ = 0;
};

} // namespace App

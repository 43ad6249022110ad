#include "App/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "App/CommandLine.h"
#include "App/ScriptDriver.h"
#include "App/SessionRecorder.h"
#include "Menus/LowEndPreset.h"
#include "Menus/Session/Constants.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Screen.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Services/Device.h"
#include "Platform/Window/FrameRenderer.h"
#include "Platform/Window/PngFile.h"
#include "Platform/Window/SdlAudioDevice.h"
#include "Platform/Window/InputObserver.h"
#include "Platform/Window/Window.h"

namespace App {
namespace {

using Clock = WindowedRun::Clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Gives the number without its unit: 0.01667 seconds becomes "16.67". The callers add "ms".
std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds * 1000);
    return text;
}

constexpr const char* headlessAdvice =
    "run a script without a window: ./play --headless --script FILE (or --script - for standard input)";

} // namespace

WindowedRun::WindowedRun(const CommandLine& options, Platform::Engine& engine) : options_(options), engine_(engine) {}

WindowedRun::~WindowedRun() {
    // The engine keeps no pointer to what is freed here; the renderer goes while its context lives.
    if (renderer_) engine_.RemoveSystem(*renderer_);
    if (window_) engine_.RemoveSystem(*window_);
    renderer_.reset();
    window_.reset();
}

std::string WindowedRun::StartScene(const CommandLine& options, const Platform::Engine& engine) {
    if (options.scene) return *options.scene;
    if (engine.assets.Resolve("scenes/LoadingScene.json")) return "LoadingScene";
    return "Demo";
}

bool WindowedRun::Open(std::string& error) {
    Platform::Window::Options windowOptions;
    // Figures and pictures are taken as fast as the card draws, not at the screen's pace.
    windowOptions.verticalSync = options_.benchFrames == 0 && !options_.screenshot;
    window_ = Platform::Window::Open(windowOptions, error);
    if (!window_) return false;
    renderer_ = Platform::FrameRenderer::Create(error);
    if (!renderer_) return false;
    window_->SetRenderer(renderer_.get());
    // The settings' quality slider, as stored (1, the slider's own value, until it is moved).
    renderer_->SetQualitySource(
        [] { return Platform::Preferences::GetFloat(SingleSceneTemplate::Constants::quality, 1.0f); });
    // The low-end preset, chosen on the first run from the renderer; the settings switch it.
    LowEndPreset::ChooseAtFirstRun(renderer_->softwareRenderer());
    renderer_->SetLowEndSource([] { return LowEndPreset::On(); });
    window_->SetPointerCaptureAllowed(true);  // the desktop's mouse look during play
    engine_.AddSystem(*renderer_);
    engine_.AddSystem(*window_);
    Platform::Device::SetWindowed(true);

    std::string audioError;
    if (auto device = Platform::SdlAudioDevice::Open(audioError))
        Platform::Audio::Current().SetDevice(std::move(device));
    else
        Platform::Log::Write("AUDIO: no sound device (" + audioError + "): the game plays silently");
    Platform::Log::Write("WINDOW: " + std::to_string(Platform::Screen::width()) + " x " +
                         std::to_string(Platform::Screen::height()) + ", " + window_->graphicsName());
    return true;
}

int WindowedRun::Run(const CommandLine& options, const Platform::Engine::Options& engineOptions) {
    Platform::Engine engine(engineOptions);
    Platform::GeneratedContent::RegisterAll();  // the generated meshes, pictures and sounds, by name
    WindowedRun run(options, engine);
    std::string error;
    if (!run.Open(error)) {
        std::cerr << "sniperhunt: can't open the game window (" << error << "); " << headlessAdvice << std::endl;
        return 1;
    }
    const std::string scene = StartScene(options, engine);
    std::ofstream recordFile;
    std::optional<SessionRecorder> recorder;
    if (options.record) {
        recordFile.open(*options.record, std::ios::trunc);
        if (!recordFile) {
            std::cerr << "sniperhunt: --record " << *options.record << ": can't write there" << std::endl;
            return ScriptDriver::lineBroken;
        }
        recorder.emplace(recordFile);
        recorder->Begin(engine, scene, options.step);
        run.recorder_ = &*recorder;
        run.window_->SetInputObserver(&*recorder);
    }
    if (const std::string loadError = engine.scenes.LoadNow(scene); !loadError.empty()) {
        std::cerr << "sniperhunt: scene " << scene << ": " << loadError << std::endl;
        return ScriptDriver::lineBroken;
    }
    run.window_->PumpEvents();
    int code = ScriptDriver::scriptEnded;
    if (options.script) code = run.RunScript();
    if (code == ScriptDriver::scriptEnded && options.benchFrames > 0) code = run.Bench();
    else if (options.screenshot && options.script) code = run.Screenshot(code);
    else if (!options.script) code = run.Loop();
    if (recorder) {
        run.window_->SetInputObserver(nullptr);
        recorder->End(engine);
        std::cout << "sniperhunt: the session is in " << *options.record
                  << "; play it again with ./play --headless --script " << *options.record << std::endl;
    }
    engine.preferences.Save();  // a clean shutdown keeps every write
    return code;
}

int WindowedRun::RunScript() {
    std::ifstream file;
    const bool fromInput = *options_.script == "-";
    if (!fromInput) {
        file.open(*options_.script);
        if (!file) {
            std::cerr << "sniperhunt: can't read the script " << *options_.script << std::endl;
            return ScriptDriver::lineBroken;
        }
    }
    // The script drives the frames itself: the frame figures are taken at the end of each one.
    struct ScriptFrameReport final : Platform::EngineSystem {
        WindowedRun* run = nullptr;
        Clock::time_point last = Clock::now();
        void EndFrame() override {
            const Clock::time_point now = Clock::now();
            run->Report(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    } report;
    report.run = this;
    engine_.AddSystem(report);
    ScriptDriver driver(engine_, options_.step, std::cout);
    const int code = driver.Run(fromInput ? std::cin : file, fromInput ? "stdin" : *options_.script, std::cerr);
    engine_.RemoveSystem(report);
    return code;
}

double WindowedRun::NextStep(Clock::time_point& last) {
    if (recorder_) {
        // The replay runs the same fixed steps; paced to real time so the game plays at its speed.
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(options_.step)));
        last = Clock::now();
        return options_.step;
    }
    const Clock::time_point now = Clock::now();
    const double step = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, longestStep);
    last = now;
    return step;
}

int WindowedRun::Loop() {
    Clock::time_point last = Clock::now();
    for (int frame = 0; !window_->closed() && !Platform::Device::quitRequested(); ++frame) {
        const double step = NextStep(last);
        const Clock::time_point now = Clock::now();
        if (options_.screenshot && frame == screenshotFrame) renderer_->CaptureNextFrame();
        if (recorder_) recorder_->FrameStarts();
        engine_.RunFrame(step);
        if (options_.screenshot && frame >= screenshotFrame) return SaveCapture(ScriptDriver::scriptEnded);
        Report(SecondsSince(now));
    }
    return ScriptDriver::scriptEnded;
}

int WindowedRun::Screenshot(int code) {
    renderer_->CaptureNextFrame();
    engine_.RunFrame(options_.step);
    return SaveCapture(code);
}

// Needs --screenshot to be set, which each caller has checked. The picture never hides an earlier
// failure: if it can't be saved, a code of 2 stays 2, and only a code of 0 turns into 1.
int WindowedRun::SaveCapture(int code) {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    std::string error;
    if (!renderer_->TakeCapture(pixels, width, height)) error = "no frame was drawn";
    else if (Platform::PngFile::Write(*options_.screenshot, width, height, pixels, error)) return code;
    std::cerr << "sniperhunt: --screenshot " << *options_.screenshot << ": " << error << std::endl;
    return code == ScriptDriver::scriptEnded ? 1 : code;
}

int WindowedRun::Bench() {
    for (int i = 0; i < benchWarmUpFrames; ++i) engine_.RunFrame(options_.step);
    double frameSeconds = 0, drawSeconds = 0;
    std::int64_t drawCalls = 0, triangles = 0;
    for (long i = 0; i < options_.benchFrames; ++i) {
        const Clock::time_point start = Clock::now();
        engine_.RunFrame(options_.step);
        frameSeconds += SecondsSince(start);
        const Platform::RenderStats& stats = renderer_->stats();
        drawSeconds += stats.drawSeconds;
        drawCalls += stats.drawCalls;
        triangles += stats.triangles;
    }
    const auto frames = static_cast<double>(options_.benchFrames);
    std::cout << "bench: scene " << Platform::SceneManager::ActiveScene()->name() << ", " << Platform::Screen::width()
              << " x " << Platform::Screen::height() << ", " << window_->graphicsName() << ": "
              << options_.benchFrames << " frames, " << Milliseconds(frameSeconds / frames) << " ms a frame (simulation "
              << Milliseconds((frameSeconds - drawSeconds) / frames) << " ms, drawing "
              << Milliseconds(drawSeconds / frames) << " ms), " << drawCalls / options_.benchFrames << " draw calls, "
              << triangles / options_.benchFrames << " triangles, the world drawn at "
              << static_cast<int>(renderer_->stats().worldScale * 100 + 0.5f) << " %" << std::endl;
    if (options_.screenshot) return Screenshot(ScriptDriver::scriptEnded);
    return ScriptDriver::scriptEnded;
}

// The second is counted in time spent on frames, not on the clock. 60 frames of 0.0167 seconds add
// up to 1.002, which triggers a line with 59.9 frames a second. The times are averages over those
// frames, but the draw calls and triangles are those of the latest frame alone.
void WindowedRun::Report(double frameSeconds) {
    if (!options_.stats && !options_.verbose) return;
    ++reportFrames_;
    reportSeconds_ += frameSeconds;
    reportDrawSeconds_ += renderer_->stats().drawSeconds;
    if (reportSeconds_ < 1) return;
    const Platform::RenderStats& stats = renderer_->stats();
    const auto frames = static_cast<double>(reportFrames_);
    char fps[32];
    std::snprintf(fps, sizeof fps, "%.1f", frames / reportSeconds_);
    const std::string line = std::string("STATS: ") + fps + " frames a second, " + Milliseconds(reportSeconds_ / frames) +
                             " ms a frame (simulation " + Milliseconds((reportSeconds_ - reportDrawSeconds_) / frames) +
                             " ms, drawing " + Milliseconds(reportDrawSeconds_ / frames) + " ms), " +
                             std::to_string(stats.drawCalls) + " draw calls, " + std::to_string(stats.triangles) +
                             " triangles";
    // With both options on, the line goes to standard error only; the log gets it when just
    // verbose is set.
    if (options_.stats) std::cerr << line << std::endl;
    else Platform::Log::Write(line);
    // All three totals must be cleared together, or the next averages would mix frames of one
    // stretch with seconds of another.
    reportFrames_ = 0;
    reportSeconds_ = reportDrawSeconds_ = 0;
}

} // namespace App

#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "App/ScriptLine.h"
#include "Platform/Core/Math.h"
#include "Platform/UI/Pointer.h"

namespace Platform {
class Engine;
class GameObject;
}

namespace App {

/// Runs a headless script: one command per line, between frames of the engine (see
/// docs/script-language.md). Frames advance only when a command asks for them, each by the same
/// real step, so a run is exact and repeatable.
class ScriptDriver {
public:
    /// Exit codes of a run.
    static constexpr int scriptEnded = 0, expectFailed = 1, lineBroken = 2;

    struct Outcome {
        int code = scriptEnded;
        std::string message;  // empty when the line ran
    };

    /// out receives what `print` prints.
    ScriptDriver(Platform::Engine& engine, double frameStep, std::ostream& out);

    /// Runs the script line by line until it ends or a line fails. A failure is reported on errors
    /// as one line "NAME:LINE: message". Returns the exit code.
    int Run(std::istream& script, std::string_view name, std::ostream& errors);
    /// Runs one line (a comment or blank line does nothing).
    Outcome RunLine(std::string_view text);

    /// Longest wait of `until` without `within`, in seconds of real time.
    static constexpr double defaultUntilLimit = 60;

private:
    using Command = Outcome (ScriptDriver::*)(const ScriptLine&);
    static const std::map<std::string, Command, std::less<>>& Commands();

    Outcome Scene(const ScriptLine& line);
    Outcome Session(const ScriptLine& line);
    Outcome Pref(const ScriptLine& line);
    Outcome Unpref(const ScriptLine& line);
    Outcome Clock(const ScriptLine& line);
    Outcome Frames(const ScriptLine& line);
    Outcome RunFor(const ScriptLine& line);
    Outcome Until(const ScriptLine& line);
    Outcome Click(const ScriptLine& line);
    Outcome Down(const ScriptLine& line);
    Outcome Up(const ScriptLine& line);
    Outcome Drag(const ScriptLine& line);
    Outcome Hold(const ScriptLine& line);
    Outcome Release(const ScriptLine& line);
    Outcome Aim(const ScriptLine& line);
    Outcome Zoom(const ScriptLine& line);
    Outcome Fire(const ScriptLine& line);
    Outcome Call(const ScriptLine& line);
    Outcome Set(const ScriptLine& line);
    Outcome Print(const ScriptLine& line);
    Outcome Expect(const ScriptLine& line);
    // The window's own input, as a recorded session writes it (ScriptDriverInput.cpp).
    Outcome Input(const ScriptLine& line);
    Outcome Seed(const ScriptLine& line);
    Outcome ScreenSize(const ScriptLine& line);

    void StepFrames(long count);
    /// Where a pointer presses the element: the centre of its screen rectangle, else of the screen.
    static Platform::Vector2 PressPoint(Platform::GameObject& element);
    void PointerDown(Platform::GameObject& element);
    void PointerUp(Platform::GameObject& element);
    /// Press, one frame, release on the same element.
    void PointerClick(Platform::GameObject& element);
    /// Press, begin-drag, a drag event per frame over frames frames, end-drag, release.
    void PointerDrag(Platform::GameObject& element, Platform::Vector2 by, long frames);

    Platform::Engine& engine_;
    double frameStep_;
    std::ostream& out_;
    Platform::PointerEventData pointer_;
    bool pointerDown_ = false;
};

} // namespace App

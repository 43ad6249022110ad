#include "App/ScriptDriver.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "App/Comparison.h"
#include "App/ScriptExpression.h"
#include "App/Selector.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/ScreenElement.h"

namespace App {
namespace {

using Outcome = ScriptDriver::Outcome;
using Platform::FieldPath;
using Platform::GameObject;

// A default Outcome has to carry scriptEnded, since Run takes that code as leave to go on to the
// next line.
Outcome Ran() { return {}; }
// For a line that can't be carried out: bad words, an unknown object, a value that can't be read.
Outcome Broken(std::string message) { return {ScriptDriver::lineBroken, std::move(message)}; }
// For a line that was carried out but whose comparison didn't hold; the separate code lets a
// caller tell a failed test from a faulty script.
Outcome Failed(std::string message) { return {ScriptDriver::expectFailed, std::move(message)}; }

/// Checks the number of words of a command (its name included); the usage text when wrong.
std::optional<Outcome> WrongCount(const ScriptLine& line, std::size_t least, std::size_t most, const char* usage) {
    // Both bounds are inclusive and count the command word, so "scene NAME" is checked with 2 and
    // 2.
    if (line.size() >= least && line.size() <= most) return std::nullopt;
    return Broken(std::string("usage: ") + usage);
}
// The largest size_t, used as the upper bound for commands that take the rest of the line.
constexpr std::size_t any = static_cast<std::size_t>(-1);

// Accepts 0 to 1e9 without a fraction; the upper limit keeps the cast within even a 32-bit long.
// So 2.5 and -1 both give nullopt.
std::optional<long> WholeNumber(std::string_view word) {
    const auto number = FieldPath::ParseNumber(word);
    if (!number || *number != std::floor(*number) || *number < 0 || *number > 1e9) return std::nullopt;
    return static_cast<long>(*number);
}

std::optional<double> Seconds(std::string_view word) {
    const auto number = FieldPath::ParseNumber(word);
    if (!number || *number < 0) return std::nullopt;
    return *number;
}

// Handed as a callback to the field writers and to CallOperation. Find's error text is dropped
// here: a selector that finds nothing comes out as null.
Platform::Object* ResolveSelector(std::string_view text) { return Selector::Find(text).object; }

/// EXPR OP VALUE of `expect` and `until`.
struct Check {
    // What stands left of the operator, parsed once and evaluated anew at each check.
    ScriptExpression expression;
    Comparison::Op op;
    std::string expected;
    std::string written;  // the whole comparison as written
};

std::optional<Check> ParseCheck(const ScriptLine& line, std::size_t first, std::size_t last, std::string& error) {
    // Starts at the second word, so the expression has at least one word. The first operator found
    // splits the line: in "expect A == B" first is 1 and opAt becomes 2, leaving A before it and B
    // after it.
    std::size_t opAt = first + 1;
    while (opAt < last && !Comparison::ParseOp(line.word(opAt))) ++opAt;
    if (opAt >= last) {
        error = "no comparison: write EXPR OP VALUE with OP one of == != < <= > >= contains";
        return std::nullopt;
    }
    auto expression = ScriptExpression::Parse(line, first, opAt, error);
    if (!expression) return std::nullopt;
    return Check{std::move(*expression), *Comparison::ParseOp(line.word(opAt)), std::string(line.Span(opAt + 1, last)),
                 std::string(line.Span(first, last))};
}

/// Evaluates a check: true or false, or the reason it cannot be evaluated; actual gets the value.
std::optional<bool> Holds(const Check& check, std::string& actual, std::string& error) {
    // Three results: a failed evaluation gives nullopt with error set and actual untouched;
    // otherwise actual is filled whether or not the comparison holds, for use in the failure
    // message.
    const ScriptExpression::Result result = check.expression.Evaluate();
    if (!result.ok) {
        error = result.error;
        return std::nullopt;
    }
    actual = result.value;
    return Comparison::Holds(actual, check.op, check.expected);
}

} // namespace

// The engine and the stream are used for as long as the driver runs and must outlive it. frameStep
// is in seconds and must be above zero, because RunFor divides by it.
ScriptDriver::ScriptDriver(Platform::Engine& engine, double frameStep, std::ostream& out)
    : engine_(engine), frameStep_(frameStep), out_(out) {}

const std::map<std::string, ScriptDriver::Command, std::less<>>& ScriptDriver::Commands() {
    static const std::map<std::string, Command, std::less<>> commands = {
        {"scene", &ScriptDriver::Scene},     {"session", &ScriptDriver::Session}, {"pref", &ScriptDriver::Pref},
        {"unpref", &ScriptDriver::Unpref},   {"clock", &ScriptDriver::Clock},     {"frames", &ScriptDriver::Frames},
        {"run", &ScriptDriver::RunFor},      {"until", &ScriptDriver::Until},     {"click", &ScriptDriver::Click},
        {"down", &ScriptDriver::Down},       {"up", &ScriptDriver::Up},           {"drag", &ScriptDriver::Drag},
        {"hold", &ScriptDriver::Hold},       {"release", &ScriptDriver::Release}, {"aim", &ScriptDriver::Aim},
        {"zoom", &ScriptDriver::Zoom},       {"fire", &ScriptDriver::Fire},       {"call", &ScriptDriver::Call},
        {"set", &ScriptDriver::Set},         {"print", &ScriptDriver::Print},     {"expect", &ScriptDriver::Expect},
        {"input", &ScriptDriver::Input},     {"seed", &ScriptDriver::Seed},       {"screen", &ScriptDriver::ScreenSize},
    };
    return commands;
}

int ScriptDriver::Run(std::istream& script, std::string_view name, std::ostream& errors) {
    std::string text;
    // Blank lines count too, so the number in a message matches the line in the script.
    for (long number = 1; std::getline(script, text); ++number) {
        const Outcome outcome = RunLine(text);
        if (outcome.code == scriptEnded) continue;
        // Flushed first so that printed values appear before the error message when both streams
        // go to the same place.
        out_.flush();
        errors << name << ":" << number << ": " << outcome.message << std::endl;
        return outcome.code;
    }
    return scriptEnded;
}

ScriptDriver::Outcome ScriptDriver::RunLine(std::string_view text) {
    const ScriptLine line(text);
    // A line without words is no error and runs no frame.
    if (line.empty()) return Ran();
    const auto command = Commands().find(line.word(0));
    if (command == Commands().end()) {
        std::string known;
        for (const auto& [word, run] : Commands()) known += (known.empty() ? "" : ", ") + word;
        return Broken("unknown command " + std::string(line.word(0)) + " (commands: " + known + ")");
    }
    return (this->*command->second)(line);
}

// ---- scenes, state and time ----

ScriptDriver::Outcome ScriptDriver::Scene(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "scene NAME")) return *wrong;
    // A press belongs to the scene being left: after a scene command, up is refused until there is
    // a new down. This holds even when the load fails.
    pointerDown_ = false;
    if (const std::string error = engine_.scenes.LoadNow(line.word(1)); !error.empty()) return Broken(error);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Session(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 3, any, "session FIELD VALUE")) return *wrong;
    const auto fields = Platform::TypeRegistry::FindStatic(ScriptExpression::sessionGroup);
    if (!fields) return Broken("session: no SessionManager fields are registered in this build");
    // The value is the rest of the line, not one word. WriteStatic returns an error text on
    // failure and nothing on success.
    if (auto error = FieldPath::WriteStatic(fields, line.word(1), line.RestFrom(2), &ResolveSelector))
        return Broken("session: SessionManager: " + *error);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Pref(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 3, any, "pref KEY int|float|string VALUE")) return *wrong;
    const std::string_view key = line.word(1), type = line.word(2);
    const std::string_view value = line.RestFrom(3);
    auto& preferences = engine_.preferences;
    // Strings are dealt with before the word count is checked, because only they may run over
    // several words.
    if (type == "string") {
        preferences.SetString(key, value);
        return Ran();
    }
    if (type != "int" && type != "float") return Broken("pref: the type is int, float or string, not " + std::string(type));
    if (line.size() != 4) return Broken("usage: pref KEY " + std::string(type) + " NUMBER");
    const auto number = FieldPath::ParseNumber(value);
    if (type == "float") {
        if (!number) return Broken("pref: " + std::string(value) + " is not a number");
        preferences.SetFloat(key, static_cast<float>(*number));
        return Ran();
    }
    // The limit is the same on both sides, so -2147483648 is refused too. The test keeps the cast
    // to int below in range, and 2.5 fails it because its floor is 2.
    if (!number || *number != std::floor(*number) || std::abs(*number) > 2147483647.0)
        return Broken("pref: " + std::string(value) + " is not a whole number");
    preferences.SetInt(key, static_cast<int>(*number));
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Unpref(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "unpref KEY|*")) return *wrong;
    if (line.word(1) == "*") engine_.preferences.DeleteAll();  // a recorded session's start: only its own values
    else engine_.preferences.DeleteKey(line.word(1));
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Clock(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "clock YYYY-MM-DDTHH:MM:SS")) return *wrong;
    const auto now = Platform::WallClock::Parse(line.word(1));
    if (!now) return Broken("clock: " + std::string(line.word(1)) + " is not a date and time YYYY-MM-DDTHH:MM:SS");
    Platform::WallClock::Set(*now);
    return Ran();
}

void ScriptDriver::StepFrames(long count) {
    // Each frame gets the same step, not measured time, so a script moves through the same amount
    // of game time on a fast or a slow machine: 30 frames of 0.02 s are 0.6 s.
    for (long i = 0; i < count; ++i) engine_.RunFrame(frameStep_);
}

ScriptDriver::Outcome ScriptDriver::Frames(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "frames N")) return *wrong;
    const auto count = WholeNumber(line.word(1));
    if (!count) return Broken("frames: " + std::string(line.word(1)) + " is not a number of frames");
    StepFrames(*count);
    return Ran();
}

// A part of a frame is rounded up to a whole one: with a step of 0.25 s, "run 1.1" is 4.4 steps
// and so runs 5 frames. "run 0" runs none.
ScriptDriver::Outcome ScriptDriver::RunFor(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "run SECONDS")) return *wrong;
    const auto seconds = Seconds(line.word(1));
    if (!seconds) return Broken("run: " + std::string(line.word(1)) + " is not a number of seconds");
    // A hair of slack, so that "run 1" at 1/60 s is 60 frames, not 61.
    StepFrames(static_cast<long>(std::ceil(*seconds / frameStep_ - 1e-6)));
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Until(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 4, any, "until EXPR OP VALUE [within SECONDS]")) return *wrong;
    std::size_t last = line.size();
    double limit = defaultUntilLimit;
    // Six words is the shortest line with a limit: until, three for the comparison, within and the
    // seconds. In a shorter line "within" stays part of the comparison. Taking 2 off last hides
    // the limit from ParseCheck.
    if (last >= 6 && line.word(last - 2) == "within") {
        const auto seconds = Seconds(line.word(last - 1));
        if (!seconds) return Broken("until: within " + std::string(line.word(last - 1)) + " is not a number of seconds");
        limit = *seconds;
        last -= 2;
    }
    std::string error;
    const auto check = ParseCheck(line, 1, last, error);
    if (!check) return Broken("until: " + error);
    // The check comes before the step, so a condition that already holds costs no frame. With a
    // limit of 1 s and a step of 0.25 s it is checked five times, with four frames between.
    for (double waited = 0;; waited += frameStep_) {
        std::string actual;
        const auto holds = Holds(*check, actual, error);
        // An expression that can't be evaluated ends the wait at once; it isn't tried again in
        // later frames.
        if (!holds) return Broken(error);
        if (*holds) return Ran();
        // The slack makes up for rounding in the summed steps, which could otherwise add one more
        // frame.
        if (waited >= limit - 1e-9)
            return Failed("until failed after " + FieldPath::FormatNumber(limit) + " s: " + check->written + " (got " +
                          actual + ")");
        StepFrames(1);
    }
}

// ---- pointer and inputs ----

Platform::Vector2 ScriptDriver::PressPoint(GameObject& element) {
    // The first component with a screen rectangle decides: a DemoDragPad with its default 400 by
    // 300 area at 0, 0 is pressed at 200, 150.
    for (const auto& component : element.components())
        if (auto* onScreen = dynamic_cast<Platform::ScreenElement*>(component.get())) return onScreen->ScreenRect().Center();
    // An object without a rectangle is pressed at the middle of the screen.
    return {Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.5f};
}

void ScriptDriver::PointerDown(GameObject& element) {
    // Starts from a blank event, so nothing of an earlier gesture carries over. Press fills it in,
    // and it must then stay as it is until the release, which reads it.
    pointer_ = {};
    Platform::PointerDispatcher::Press(&element, PressPoint(element), pointer_);
    pointerDown_ = true;
}

// Doesn't test pointerDown_ itself: Up does so before calling, and PointerClick has just pressed.
void ScriptDriver::PointerUp(GameObject& element) {
    Platform::PointerDispatcher::Release(&element, pointer_);
    pointerDown_ = false;
}

void ScriptDriver::PointerClick(GameObject& element) {
    // A Ref rather than the bare reference, because it can tell after the frame whether the object
    // still exists.
    const Platform::Ref<GameObject> pressed(&element);
    PointerDown(element);
    // Keeps the press down for one whole frame, so that per-frame code gets to see it. No frame
    // follows the release: work it leaves for a later Update needs another frames or run line.
    StepFrames(1);
    // The frame may have destroyed the element: the release then lands on nothing.
    if (pressed) PointerUp(element);
    else {
        Platform::PointerDispatcher::Release(nullptr, pointer_);
        pointerDown_ = false;
    }
}

// Needs frames of at least 1, as Drag checks and Zoom passes; the loop is what moves the pointer.
void ScriptDriver::PointerDrag(GameObject& element, Platform::Vector2 by, long frames) {
    const Platform::Ref<GameObject> pressed(&element);
    PointerDown(element);
    const Platform::Vector2 start = pointer_.position;
    for (long i = 1; i <= frames; ++i) {
        // Each position is worked out from the start, so rounding doesn't add up and the last
        // move, with a factor of 1, covers the full distance. A drag by 100 in 10 frames goes to
        // 10, 20 and so on up to 100.
        Platform::PointerDispatcher::Move(start + by * (static_cast<float>(i) / static_cast<float>(frames)), pointer_);
        StepFrames(1);
    }
    // Released over the element when the pointer is still on it (anywhere, when it has no rectangle).
    GameObject* over = pressed.Get();
    // One rectangle that misses the pointer is enough to release over nothing: 250 pixels right
    // from the middle of a 400 wide pad at 0 ends at 450, outside. Clearing over inside the loop
    // doesn't disturb it, since the range was bound before the first pass.
    if (over)
        for (const auto& component : over->components())
            if (auto* onScreen = dynamic_cast<Platform::ScreenElement*>(component.get()))
                if (!onScreen->ScreenRect().Contains(pointer_.position)) over = nullptr;
    Platform::PointerDispatcher::Release(over, pointer_);
    pointerDown_ = false;
}

ScriptDriver::Outcome ScriptDriver::Click(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "click SEL")) return *wrong;
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    PointerClick(*found.object);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Down(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "down SEL")) return *wrong;
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    // Runs no frame and leaves the pointer pressed, so the lines up to the matching up decide how
    // long the press lasts.
    PointerDown(*found.object);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Up(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "up SEL")) return *wrong;
    // The selector is looked up afresh, so the release may land on another object than the press
    // did.
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    if (!pointerDown_) return Broken("up: the pointer is not down (press with down SEL first)");
    PointerUp(*found.object);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Drag(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 4, 5, "drag SEL DX DY [FRAMES]")) return *wrong;
    const auto dx = FieldPath::ParseNumber(line.word(2)), dy = FieldPath::ParseNumber(line.word(3));
    if (!dx || !dy) return Broken("drag: DX and DY are numbers of pixels");
    // Ten frames unless the line says otherwise; "drag SEL 100 0 4" moves 25 pixels a frame
    // instead of 10.
    long frames = 10;
    if (line.size() == 5) {
        const auto count = WholeNumber(line.word(4));
        if (!count || *count < 1) return Broken("drag: FRAMES is a number of frames from 1");
        frames = *count;
    }
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    PointerDrag(*found.object, {static_cast<float>(*dx), static_cast<float>(*dy)}, frames);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Hold(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "hold INPUT")) return *wrong;
    // The input stays down over all following frames until a release line names it. The name is
    // passed on unchecked.
    engine_.input.SetButton(line.word(1), true);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Release(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "release INPUT")) return *wrong;
    engine_.input.SetButton(line.word(1), false);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Aim(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "aim SEL")) return *wrong;
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    // The position is read once, so the aim doesn't follow a target that moves later.
    const Platform::Vector3 point = found.object->transform().position();
    // A registered hook, such as DemoLook's, goes before the camera, which is turned directly only
    // when there is none.
    if (const auto* aim = Platform::DriverHooks::Current().aim()) {
        (*aim)(point);
        return Ran();
    }
    Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return Broken("aim: this scene has no aim hook and no main camera");
    camera->transform().LookAt(point);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Zoom(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, 2, "zoom VALUE")) return *wrong;
    const auto target = FieldPath::ParseNumber(line.word(1));
    if (!target || *target < 0 || *target > 1) return Broken("zoom: VALUE is a number from 0 to 1");
    const auto* slider = Platform::DriverHooks::Current().zoomSlider();
    // Each callback is tested before use, since a hook may be registered with some of them left
    // empty.
    if (!slider || !slider->value || !slider->travelPixels || !slider->dragTarget)
        return Broken("zoom: this scene has no zoom slider");
    GameObject* handle = slider->dragTarget();
    if (!handle) return Broken("zoom: the zoom slider has nothing to drag");
    // The way still to go, turned into pixels: from 0 to 0.5 with a travel of 400 is 200 up, and
    // from 0.75 to 0.25 is 200 down. The slider moves through its own drag handling, not by a
    // direct write, and that takes ten frames.
    const float pixels = static_cast<float>(*target - slider->value()) * slider->travelPixels();
    PointerDrag(*handle, {0, pixels}, 10);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Fire(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 1, 1, "fire")) return *wrong;
    // The tag is the only link to the scene: an object must carry it for this command to work.
    GameObject* button = GameObject::FindWithTag("FireButton");
    if (!button) return Broken("fire: no active object tagged FireButton in this scene");
    PointerClick(*button);
    return Ran();
}

// ---- components ----

ScriptDriver::Outcome ScriptDriver::Call(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 3, any, "call SEL Component.Operation [ARG...]")) return *wrong;
    const std::string_view target = line.word(2);
    const std::size_t dot = target.find('.');
    // Both sides of the first dot must have text: "DemoLevel.Kill" splits into DemoLevel and Kill,
    // while ".Kill" and "DemoLevel." are refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size())
        return Broken("call: name the operation as Component.Operation, not " + std::string(target));
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    const std::string_view type = target.substr(0, dot);
    Platform::Component* component = found.object->GetComponent(type);
    if (!component) return Broken(found.object->Path() + " has no component " + std::string(type));
    std::vector<Platform::Value> args;
    // Arguments go over as text, one per word; fitting them to the operation's parameters is left
    // to CallOperation, which gets ResolveSelector for objects.
    for (std::size_t i = 3; i < line.size(); ++i) args.emplace_back(std::string(line.word(i)));
    if (auto error = Platform::SceneEvent::CallOperation(*component, target.substr(dot + 1), args, &ResolveSelector))
        return Broken("call: " + *error);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Set(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 3, any, "set SEL Component.field[.field...] VALUE")) return *wrong;
    const Selector::Found found = Selector::Find(line.word(1));
    if (!found.object) return Broken(found.error);
    // The path is one word, and the rest of the line is the value.
    if (auto error = FieldPath::Write(*found.object, line.word(2), line.RestFrom(3), &ResolveSelector))
        return Broken("set: " + *error);
    return Ran();
}

// ---- reading ----

ScriptDriver::Outcome ScriptDriver::Print(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 2, any, "print EXPR")) return *wrong;
    std::string error;
    const auto expression = ScriptExpression::Parse(line, 1, line.size(), error);
    if (!expression) return Broken("print: " + error);
    const ScriptExpression::Result result = expression->Evaluate();
    if (!result.ok) return Broken(result.error);
    // Prints the expression as written with its value; endl flushes each line at once.
    out_ << expression->written() << " = " << result.value << std::endl;
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::Expect(const ScriptLine& line) {
    if (auto wrong = WrongCount(line, 3, any, "expect EXPR OP VALUE")) return *wrong;
    std::string error;
    const auto check = ParseCheck(line, 1, line.size(), error);
    if (!check) return Broken("expect: " + error);
    std::string actual;
    // Checked once, as things stand now and without running a frame; until is the command that
    // waits.
    const auto holds = Holds(*check, actual, error);
    if (!holds) return Broken(error);
    if (!*holds) return Failed("expect failed: " + check->written + " (got " + actual + ")");
    return Ran();
}

} // namespace App

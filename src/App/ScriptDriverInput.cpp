// The script commands a recorded window session is written in: the window's input as it reached
// the engine (interface pointers, the touch-controls kit's buttons, keys and axes, the zoom
// slider's drag), the seed of the random numbers and the screen's size.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "App/ScriptDriver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/InterfaceInput.h"

namespace App {
namespace {

using Outcome = ScriptDriver::Outcome;
using Platform::FieldPath;

Outcome Ran() { return {}; }
Outcome Broken(std::string message) { return {ScriptDriver::lineBroken, std::move(message)}; }

constexpr const char* inputUsage =
    "usage: input pointer down|move|up X Y ID · input pointer cancel · input hold|release NAME · "
    "input key down|up NAME · input axis add|set VALUE NAME · input zoomdrag PIXELS";

std::optional<float> Number(std::string_view word) {
    const auto number = FieldPath::ParseNumber(word);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<int> Whole(std::string_view word) {
    const auto number = FieldPath::ParseNumber(word);
    if (!number || *number != std::floor(*number) || std::abs(*number) > 1e6) return std::nullopt;
    return static_cast<int>(*number);
}

Outcome Pointer(const ScriptLine& line) {
    Platform::InterfaceInput& pointers = Platform::InterfaceInput::Current();
    const std::string_view action = line.size() > 2 ? line.word(2) : "";
    if (action == "cancel" && line.size() == 3) {
        pointers.CancelAll();
        return Ran();
    }
    if (line.size() != 6) return Broken(inputUsage);
    const auto x = Number(line.word(3)), y = Number(line.word(4));
    const auto id = Whole(line.word(5));
    if (!x || !y || !id) return Broken("input pointer: X Y are pixels from the bottom-left corner, ID a whole number");
    if (action == "down") pointers.PointerDown({*x, *y}, *id);
    else if (action == "move") pointers.PointerMove({*x, *y}, *id);
    else if (action == "up") pointers.PointerUp({*x, *y}, *id);
    else return Broken(inputUsage);
    return Ran();
}

Outcome Axis(const ScriptLine& line) {
    if (line.size() < 5) return Broken(inputUsage);
    const auto value = Number(line.word(3));
    if (!value) return Broken("input axis: " + std::string(line.word(3)) + " is not a number");
    Platform::TouchControls& controls = Platform::TouchControls::Current();
    if (line.word(2) == "add") controls.AddAxisMovement(line.RestFrom(4), *value);
    else if (line.word(2) == "set") controls.SetAxis(line.RestFrom(4), *value);
    else return Broken(inputUsage);
    return Ran();
}

Outcome ZoomDrag(const ScriptLine& line) {
    if (line.size() != 3) return Broken(inputUsage);
    const auto pixels = Number(line.word(2));
    if (!pixels) return Broken("input zoomdrag: " + std::string(line.word(2)) + " is not a number");
    const Platform::DriverHooks& hooks = Platform::DriverHooks::Current();
    if (!hooks.zoomSlider()) return Ran();  // as the wheel does where the scene has no zoom slider
    hooks.DragZoomSlider(*pixels);
    return Ran();
}

} // namespace

ScriptDriver::Outcome ScriptDriver::Input(const ScriptLine& line) {
    if (line.size() < 2) return Broken(inputUsage);
    const std::string_view kind = line.word(1);
    Platform::TouchControls& controls = Platform::TouchControls::Current();
    if (kind == "pointer") return Pointer(line);
    if (kind == "axis") return Axis(line);
    if (kind == "zoomdrag") return ZoomDrag(line);
    if ((kind == "hold" || kind == "release") && line.size() >= 3) {
        if (kind == "hold") controls.Hold(line.RestFrom(2));
        else controls.Release(line.RestFrom(2));
        return Ran();
    }
    if (kind == "key" && line.size() >= 4 && (line.word(2) == "down" || line.word(2) == "up")) {
        controls.KeyChanged(line.RestFrom(3), line.word(2) == "down");
        return Ran();
    }
    return Broken(inputUsage);
}

ScriptDriver::Outcome ScriptDriver::Seed(const ScriptLine& line) {
    if (line.size() != 2) return Broken("usage: seed N");
    const std::string_view word = line.word(1);
    std::uint64_t seed = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), seed);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
        return Broken("seed: a whole number from 0, not " + std::string(word));
    Platform::Random::Seed(seed);
    return Ran();
}

ScriptDriver::Outcome ScriptDriver::ScreenSize(const ScriptLine& line) {
    if (line.size() != 3) return Broken("usage: screen WIDTH HEIGHT");
    const auto width = Whole(line.word(1)), height = Whole(line.word(2));
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        return Broken("screen: WIDTH and HEIGHT are whole numbers of pixels from 1 to 16384");
    Platform::Screen::SetSize(*width, *height);
    return Ran();
}

} // namespace App

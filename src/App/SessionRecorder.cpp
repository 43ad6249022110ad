#include "App/SessionRecorder.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/WallClock.h"

namespace App {

std::string SessionRecorder::Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string SessionRecorder::PrefLine(const std::string& key, const Platform::PreferenceValue& value) {
    if (const int* whole = std::get_if<int>(&value)) return "pref " + key + " int " + std::to_string(*whole);
    if (const float* decimal = std::get_if<float>(&value)) return "pref " + key + " float " + Number(*decimal);
    return "pref " + key + " string " + std::get<std::string>(value);
}

// As `pref KEY` prints it, so the comparison holds exactly when the replay leaves the same value.
std::string SessionRecorder::ExpectedText(const Platform::PreferenceValue& value) {
    if (const int* whole = std::get_if<int>(&value)) return std::to_string(*whole);
    if (const float* decimal = std::get_if<float>(&value)) return Platform::FieldPath::FormatNumber(*decimal);
    return std::get<std::string>(value);
}

void SessionRecorder::Begin(Platform::Engine& engine, std::string_view scene, double step) {
    const double now = std::floor(Platform::WallClock::Now());
    Platform::WallClock::Set(now);
    screenWidth_ = Platform::Screen::width();
    screenHeight_ = Platform::Screen::height();
    out_ << "# A window session recorded with --record on " << Platform::WallClock::Format(now) << ".\n"
         << "# Play it again: ./play --headless --script FILE";
    if (step != 1.0 / 60.0) out_ << " --step " << step;
    out_ << "\n# (its own stored values first; the expect lines at the end check the stored values it left)\n"
         << "seed " << Platform::Random::CurrentSeed() << "\n"
         << "clock " << Platform::WallClock::Format(now) << "\n"
         << "screen " << screenWidth_ << " " << screenHeight_ << "\n"
         << "unpref *\n";
    for (const auto& [key, value] : engine.preferences.Entries()) {
        out_ << PrefLine(key, value) << "\n";
        startKeys_[key] = true;
    }
    out_ << "scene " << scene << "\n";
}

void SessionRecorder::FrameStarts() {
    // A session that ends in a crash keeps all but its last frame: the bug report it is for.
    if (pendingFrames_ == 0) out_.flush();
    ++pendingFrames_;
    if (Platform::Screen::width() == screenWidth_ && Platform::Screen::height() == screenHeight_) return;
    screenWidth_ = Platform::Screen::width();
    screenHeight_ = Platform::Screen::height();
    Line("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
}

void SessionRecorder::End(const Platform::Engine& engine) {
    FlushFrames();
    out_ << "# the stored values the session left\n";
    for (const auto& [key, value] : engine.preferences.Entries()) {
        out_ << "expect pref " << key << " == " << ExpectedText(value) << "\n";
        startKeys_.erase(key);
    }
    for (const auto& [key, kept] : startKeys_) out_ << "expect pref " << key << " == <none>\n";
    out_.flush();
}

void SessionRecorder::FlushFrames() {
    if (pendingFrames_ > 0) out_ << "frames " << pendingFrames_ << "\n";
    pendingFrames_ = 0;
}

void SessionRecorder::Line(const std::string& line) {
    FlushFrames();
    out_ << line << "\n";
}

void SessionRecorder::Pointer(std::string_view action, Platform::Vector2 position, int pointerId) {
    Line("input pointer " + std::string(action) + " " + Number(position.x) + " " + Number(position.y) + " " +
         std::to_string(pointerId));
}

void SessionRecorder::PointerDown(Platform::Vector2 position, int pointerId) { Pointer("down", position, pointerId); }
void SessionRecorder::PointerMove(Platform::Vector2 position, int pointerId) { Pointer("move", position, pointerId); }
void SessionRecorder::PointerUp(Platform::Vector2 position, int pointerId) { Pointer("up", position, pointerId); }
void SessionRecorder::PointersCancelled() { Line("input pointer cancel"); }

void SessionRecorder::ButtonHeld(std::string_view button, bool held) {
    Line(std::string("input ") + (held ? "hold " : "release ") + std::string(button));
}

void SessionRecorder::KeyChanged(std::string_view key, bool down) {
    // A word that starts with # would read as a comment; no control uses such a key.
    if (key.empty() || key.front() == '#') return;
    Line(std::string("input key ") + (down ? "down " : "up ") + std::string(key));
}

void SessionRecorder::AxisMoved(std::string_view axis, float amount) {
    Line("input axis add " + Number(amount) + " " + std::string(axis));
}

void SessionRecorder::AxisSet(std::string_view axis, float value) {
    Line("input axis set " + Number(value) + " " + std::string(axis));
}

void SessionRecorder::ZoomDragged(float pixels) { Line("input zoomdrag " + Number(pixels)); }

} // namespace App

#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "Platform/Core/PreferenceStore.h"
#include "Platform/Window/InputObserver.h"

namespace Platform {
class Engine;
}

namespace App {

/// Writes a window session as a headless script (docs/script-language.md) that plays it again:
/// first the start state (the seed, the wall clock, the screen's size, every stored value, the
/// scene), then the window's input as it reached the engine, each batch after the frames that
/// ran before it, and last an `expect` for every stored value at the end, so the replay checks
/// itself. The session must run fixed frame steps (the replay's step) for the frames to line up.
class SessionRecorder final : public Platform::InputObserver {
public:
    explicit SessionRecorder(std::ostream& out) : out_(out) {}

    /// The start state, before the first frame: also fixes the wall clock to the whole second it
    /// writes, so that both runs read the same "now" from there on.
    void Begin(Platform::Engine& engine, std::string_view scene, double step);
    /// A frame is about to run. The window hands over its input at the end of a frame, so what
    /// comes in from here on is played after this frame. The screen may have changed size.
    void FrameStarts();
    /// The frames since the last input, and the stored values to expect.
    void End(const Platform::Engine& engine);

    void PointerDown(Platform::Vector2 position, int pointerId) override;
    void PointerMove(Platform::Vector2 position, int pointerId) override;
    void PointerUp(Platform::Vector2 position, int pointerId) override;
    void PointersCancelled() override;
    void ButtonHeld(std::string_view button, bool held) override;
    void KeyChanged(std::string_view key, bool down) override;
    void AxisMoved(std::string_view axis, float amount) override;
    void AxisSet(std::string_view axis, float value) override;
    void ZoomDragged(float pixels) override;

    /// A float in the fewest digits that read back as the same float.
    static std::string Number(float value);
    /// The `pref` line that stores value under key.
    static std::string PrefLine(const std::string& key, const Platform::PreferenceValue& value);

private:
    static std::string ExpectedText(const Platform::PreferenceValue& value);
    /// Writes the frames that ran since the last line, then line.
    void Line(const std::string& line);
    void Pointer(std::string_view action, Platform::Vector2 position, int pointerId);
    void FlushFrames();

    std::ostream& out_;
    long pendingFrames_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    /// The keys stored at the start, to expect gone at the end those that went.
    std::map<std::string, bool> startKeys_;
};

} // namespace App

#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

/// The touch-controls kit: the named virtual buttons and axes the game reads ("Fire", "Reload",
/// "Mouse X", ...), over the engine's VirtualInput, and what feeds them: on-screen buttons
/// (TouchButton), drag areas (TouchPad), the keyboard, and scripts (`hold` / `release`).
/// A button is held while any of its sources holds it; it reads as pressed in the first frame it
/// is held and released in the first frame it is not. A name nothing feeds reads as not held and 0.
/// The platform back key (Esc on the desktop, the phone's back button) is the button "Back".
class TouchControls final : public EngineSystem {
public:
    static TouchControls& Current();

    // ---- what the game reads ----
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    /// Virtual axes are not smoothed: the same as GetAxisRaw.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    /// The back key went down this frame.
    static bool BackKeyDown() { return GetButtonDown(backButton); }
    static constexpr std::string_view backButton = "Back";
    /// The back key went down this frame and no screen has acted on it yet: the first screen that
    /// asks takes it, so one press never both opens a screen and closes it again.
    static bool TakeBackKey();

    /// The desktop's mouse look: while the game wants the pointer captured (during play), a window
    /// holds it, and its movement in pixels goes to these two axes (right and up positive) instead
    /// of pointer events; the right button then holds "Scope" and the left one "Fire".
    static constexpr std::string_view mouseLookX = "Mouse Look X";
    static constexpr std::string_view mouseLookY = "Mouse Look Y";
    static constexpr std::string_view scopeButton = "Scope";
    void SetPointerCaptureWanted(bool wanted) { pointerCaptureWanted_ = wanted; }
    bool pointerCaptureWanted() const { return pointerCaptureWanted_; }

    /// The button and axis names the game reads.
    static std::span<const std::string_view> ButtonNames();
    static std::span<const std::string_view> AxisNames();

    // ---- what feeds it ----
    /// One more source holds the button.
    void Hold(std::string_view button);
    /// One source lets go of the button; it is released when none holds it.
    void Release(std::string_view button);
    /// An axis that keeps its value until set again (a stick).
    void SetAxis(std::string_view axis, float value);
    /// Movement on an axis (a drag, the mouse wheel): in the next frame the axis reads the sum of
    /// the movements made since the frame before, and 0 in a frame without any.
    void AddAxisMovement(std::string_view axis, float amount);

    /// A keyboard key went down or up, by name ("Escape", "R", "Space"); repeats are ignored.
    void KeyChanged(std::string_view key, bool down);
    /// Keys pressed so far, bound to a button or not (for "press any key").
    std::uint64_t keyPresses() const { return keyPresses_; }
    /// Makes the key hold the named button. Esc and the phone's back button ("AC Back") hold "Back",
    /// Space holds "Fire" and R "Reload" unless bound otherwise.
    void BindKey(std::string_view key, std::string_view button);

    /// Publishes the movement axes for the frame.
    void BeginFrame() override;

private:
    std::map<std::string, int, std::less<>> holders_;
    /// Movement since the last frame; an axis stays listed until it has read 0 for one frame.
    std::map<std::string, float, std::less<>> movement_;
    std::map<std::string, std::string, std::less<>> keys_{
        {"Escape", "Back"}, {"AC Back", "Back"}, {"Space", "Fire"}, {"R", "Reload"}, {"E", "Use"},
        // The drivable car's controls.
        {"W", "Accelerate"}, {"Up", "Accelerate"}, {"S", "Brake"}, {"Down", "Brake"},
        {"A", "Steer Left"}, {"Left", "Steer Left"}, {"D", "Steer Right"}, {"Right", "Steer Right"}};
    std::map<std::string, std::string, std::less<>> keysDown_;  // key -> the button it holds
    std::uint64_t keyPresses_ = 0;
    bool backKeyTaken_ = false;
    bool pointerCaptureWanted_ = false;  // this frame's press of the back key has been acted on
};

} // namespace Platform

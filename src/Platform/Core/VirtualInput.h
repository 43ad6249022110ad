#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {

/// Named virtual buttons and axes (the touch-controls kit's inputs: "Fire", "Reload", "Back",
/// "Mouse X", ...). Keyboard, mouse, gamepad, on-screen controls and scripts all feed them.
class VirtualInput {
public:
    static VirtualInput& Current();

    void SetButton(std::string_view name, bool held);
    /// Held now.
    bool GetButton(std::string_view name) const;
    /// Pressed in this frame.
    bool GetButtonDown(std::string_view name) const;
    /// Released in this frame.
    bool GetButtonUp(std::string_view name) const;

    void SetAxis(std::string_view name, float value);
    float GetAxis(std::string_view name) const;

    /// Starts a frame: presses and releases made since the last frame become this frame's edges.
    void BeginFrame();
    void Clear();

private:
    struct Button {
        bool held = false;        // what the sources say now
        bool heldInFrame = false; // what this frame sees
        bool down = false;
        bool up = false;
        bool pressedSinceFrame = false;
        bool releasedSinceFrame = false;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Button, Hash, std::equal_to<>> buttons_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
};

} // namespace Platform

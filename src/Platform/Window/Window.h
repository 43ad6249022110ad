#pragma once
#include <memory>
#include <string>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

class FrameRenderer;
class InputObserver;

/// The game's window on the desktop: its graphics context (OpenGL 3.3 core), resizing, fullscreen
/// (F11), vertical sync, and the input it receives: the mouse and touch become the interface's
/// pointers, the keyboard, mouse and gamepads feed the touch-controls kit's named inputs (see
/// docs/controls.md). It takes part in the frame: at the end of each frame it shows what was drawn
/// and then takes in what happened since, ready for the next frame's input step.
class Window final : public EngineSystem {
public:
    struct Options {
        std::string title = "Sniper Hunt";
        int width = 1280;
        int height = 720;
        /// Waits for the screen's refresh when showing a frame.
        bool verticalSync = true;
    };

    /// Opens the window and makes its graphics context current; nullptr with error set when it
    /// cannot (no display, no OpenGL 3.3).
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window() override;

    /// The player closed the window.
    bool closed() const;
    /// Shows the frame drawn (under vertical sync, at the screen's next refresh).
    void Present();
    /// Takes in what happened since the last call: window changes, keys, the mouse, touches, gamepads.
    void PumpEvents();
    void ToggleFullscreen();
    bool fullscreen() const;
    /// The pointer is held for the game's mouse look (TouchControls::SetPointerCaptureWanted).
    bool pointerCaptured() const;
    /// Whether the window may hold the pointer when the game wants it (the game's own window
    /// does; off by default, so a window opened for a test keeps the mouse as a touch).
    void SetPointerCaptureAllowed(bool allowed) { pointerCaptureAllowed_ = allowed; }
    /// Told of every input the window hands the engine (a session's recording); nullptr for none.
    void SetInputObserver(InputObserver* observer);
    /// Shows or hides the help overlay (F1) on the renderer.
    void ToggleHelp();
    /// The renderer that draws into this window (for the help overlay and the frame's drawing time).
    void SetRenderer(FrameRenderer* renderer);
    /// The graphics card and driver, as the driver names them.
    std::string graphicsName() const;

    /// The help overlay's lines: every control of the window.
    static const char* HelpText();

    void EndFrame() override;

private:
    void HoldPointerAsWanted();
    bool pointerCaptureAllowed_ = false;
    struct Native;
    explicit Window(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

} // namespace Platform

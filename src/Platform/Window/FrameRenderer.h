#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Window/RenderStats.h"

namespace Platform {

namespace detail {
class FrameDrawing;
}

/// Draws each frame into the window: every enabled camera from the lowest depth up (sky, meshes,
/// terrain, effects), then the interface, then the help overlay when shown. It takes part in the
/// frame as the engine's Render step and needs the window's graphics context current.
class FrameRenderer final : public EngineSystem {
public:
    /// Builds the shaders; nullptr with error set when the graphics card cannot.
    static std::unique_ptr<FrameRenderer> Create(std::string& error);
    ~FrameRenderer() override;
    /// The renderer drawing the window, or nullptr (headless runs draw nothing).
    static FrameRenderer* Current() { return current_; }

    void Render() override;

    /// The figures of the last frame drawn.
    const RenderStats& stats() const { return stats_; }
    /// Adds the time spent showing the frame (the window's buffer swap) to the frame's drawing time.
    void AddPresentSeconds(double seconds) { stats_.drawSeconds += seconds; }

    /// Lines of the help overlay drawn over everything; empty hides it.
    void SetHelpText(std::string text) { helpText_ = std::move(text); }
    bool helpShown() const { return !helpText_.empty(); }

    /// Whether the sun's shadows are drawn (where the scene's RenderSettings::shadows wants them).
    void SetShadowsAllowed(bool allowed);
    bool shadowsAllowed() const;
    /// The choice made when the renderer starts: on, except on a software renderer (whose frames
    /// they slow by more than half); choice, the SNIPER_SHADOWS setting ("on" or "off"), decides
    /// when given. Anything else in choice is ignored and said in note.
    static bool ShadowsWanted(std::string_view graphicsName, std::string_view choice, std::string& note);

    /// The next frame drawn is also read back (for a screenshot).
    void CaptureNextFrame() { captureRequested_ = true; }
    /// The picture read back, 8-bit RGBA rows from the top; false when none was taken since the request.
    bool TakeCapture(std::vector<std::uint8_t>& pixels, int& width, int& height);

private:
    FrameRenderer();
    void ReadBack();

    std::unique_ptr<detail::FrameDrawing> drawing_;
    RenderStats stats_;
    std::string helpText_;
    bool captureRequested_ = false;
    bool captured_ = false;
    bool errorsChecked_ = false;
    std::vector<std::uint8_t> capture_;
    int captureWidth_ = 0, captureHeight_ = 0;
    static inline FrameRenderer* current_ = nullptr;
};

} // namespace Platform

#pragma once
#include <cstdint>
#include <functional>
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

    /// Where the drawing quality comes from, 0 (lowest) to 1 (the default), asked each frame: the
    /// game hands it its settings' quality. Without one the quality is 1.
    void SetQualitySource(std::function<float()> source) { qualitySource_ = std::move(source); }
    /// Whether the low-end preset is on, asked each frame: it draws as the lowest quality does
    /// (whatever the quality), without the sun's shadows unless SNIPER_SHADOWS asks for them.
    /// Without one the preset is off.
    void SetLowEndSource(std::function<bool()> source) { lowEndSource_ = std::move(source); }
    /// The share of the window's width and height the 3D world is drawn at for a quality, before it
    /// is scaled up to the window (the interface is always drawn at full size): on a software
    /// renderer, whose frames cost what their pixels cost, from 0.5 at the lowest quality to 0.85 at
    /// the default; on a graphics card 0.75 at the lowest and full size from the middle up. choice,
    /// the SNIPER_WORLD_SCALE setting (0.25 to 1), decides when given; anything else is said in note.
    static float WorldScaleFor(float quality, bool softwareRenderer, std::string_view choice, std::string& note);
    /// Whether a quality lights and fogs the corners of each triangle and blends across, in place of
    /// every pixel, where no shadows are drawn: the lowest third of the slider.
    static bool CheapShadingFor(float quality);
    static constexpr float cheapShadingBelow = 1.0f / 3;
    /// A renderer drawing on the processor (no graphics card), by the name the driver gives.
    static bool SoftwareRenderer(std::string_view graphicsName);
    /// Whether this renderer's graphics are drawn on the processor.
    bool softwareRenderer() const { return software_; }

    /// The next frame drawn is also read back (for a screenshot).
    void CaptureNextFrame() { captureRequested_ = true; }
    /// The picture read back, 8-bit RGBA rows from the top; false when none was taken since the request.
    bool TakeCapture(std::vector<std::uint8_t>& pixels, int& width, int& height);

private:
    FrameRenderer();
    void ReadBack();
    /// Sets the world's scale, the shading and the shadows from the quality and the low-end preset
    /// when either changed.
    void ApplyQuality();

    std::unique_ptr<detail::FrameDrawing> drawing_;
    RenderStats stats_;
    std::string helpText_;
    std::function<float()> qualitySource_;
    std::function<bool()> lowEndSource_;
    float quality_ = -1;  // the quality the world scale was last worked out for
    bool lowEnd_ = false;  // and whether the low-end preset was on
    bool shadowsWanted_ = true;  // the shadows' choice at the start, which the preset overrides
    bool shadowsChosen_ = false;  // unless SNIPER_SHADOWS gave it
    bool software_ = false;
    std::string worldScaleChoice_;
    bool captureRequested_ = false;
    bool captured_ = false;
    bool errorsChecked_ = false;
    std::vector<std::uint8_t> capture_;
    int captureWidth_ = 0, captureHeight_ = 0;
    static inline FrameRenderer* current_ = nullptr;
};

} // namespace Platform

#include "Platform/Window/FrameRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Services/Device.h"
#include "Platform/Window/detail/FrameDrawing.h"

namespace Platform {

FrameRenderer::FrameRenderer() : drawing_(std::make_unique<detail::FrameDrawing>()) {}

FrameRenderer::~FrameRenderer() {
    if (current_ == this) {
        current_ = nullptr;
        Screen::SetDrawn(false);
    }
}

std::unique_ptr<FrameRenderer> FrameRenderer::Create(std::string& error) {
    std::unique_ptr<FrameRenderer> renderer(new FrameRenderer());
    if (!renderer->drawing_->Build(error)) return nullptr;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* choice = std::getenv("SNIPER_SHADOWS");
    std::string note;
    renderer->SetShadowsAllowed(ShadowsWanted(name ? name : "", choice ? choice : "", note));
    // A shadows setting given outright holds under the low-end preset too.
    renderer->shadowsChosen_ = choice && (std::string_view(choice) == "on" || std::string_view(choice) == "off");
    renderer->software_ = SoftwareRenderer(name ? name : "");
    if (const char* scale = std::getenv("SNIPER_WORLD_SCALE")) renderer->worldScaleChoice_ = scale;
    if (!note.empty()) Log::Write("RENDER: " + note);
    current_ = renderer.get();
    Screen::SetDrawn(true);
    return renderer;
}

void FrameRenderer::SetShadowsAllowed(bool allowed) {
    shadowsWanted_ = allowed;
    drawing_->SetShadowsAllowed(allowed && (shadowsChosen_ || !lowEnd_));
}

bool FrameRenderer::shadowsAllowed() const { return drawing_->shadowsAllowed(); }

bool FrameRenderer::ShadowsWanted(std::string_view graphicsName, std::string_view choice, std::string& note) {
    if (choice == "on") return true;
    if (choice == "off") return false;
    if (!choice.empty()) note = "SNIPER_SHADOWS is on or off, not '" + std::string(choice) + "'; ";
    if (SoftwareRenderer(graphicsName)) {
        note += "shadows off on the software renderer (SNIPER_SHADOWS=on draws them)";
        return false;
    }
    if (!note.empty()) note += "shadows on";
    return true;
}

bool FrameRenderer::SoftwareRenderer(std::string_view graphicsName) {
    std::string lower(graphicsName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

float FrameRenderer::WorldScaleFor(float quality, bool softwareRenderer, std::string_view choice, std::string& note) {
    if (!choice.empty()) {
        char* end = nullptr;
        const std::string text(choice);
        const float chosen = std::strtof(text.c_str(), &end);
        if (end && *end == '\0' && chosen >= 0.25f && chosen <= 1) return chosen;
        note = "SNIPER_WORLD_SCALE is a number from 0.25 to 1, not '" + text + "'";
    }
    quality = std::clamp(quality, 0.0f, 1.0f);
    if (softwareRenderer) return 0.5f + 0.35f * quality;
    return std::min(1.0f, 0.75f + 0.5f * quality);
}

bool FrameRenderer::CheapShadingFor(float quality) { return quality < cheapShadingBelow; }

void FrameRenderer::ApplyQuality() {
    const bool lowEnd = lowEndSource_ && lowEndSource_();
    const float quality = lowEnd ? 0.0f : qualitySource_ ? qualitySource_() : 1.0f;
    if (quality == quality_ && lowEnd == lowEnd_) return;
    quality_ = quality;
    lowEnd_ = lowEnd;
    drawing_->SetShadowsAllowed(shadowsWanted_ && (shadowsChosen_ || !lowEnd));
    std::string note;
    drawing_->SetWorldScale(WorldScaleFor(quality, software_, worldScaleChoice_, note));
    drawing_->SetCheapShading(CheapShadingFor(quality));
    if (!note.empty()) Log::Write("RENDER: " + note);
}

void FrameRenderer::Render() {
    const auto start = std::chrono::steady_clock::now();
    detail::DrawCounters counters;
    ApplyQuality();
    stats_.worldScale = drawing_->worldScale();
    // The help overlay, else a link that could not be opened says so for a few seconds.
    stats_.cameras = drawing_->Draw(helpText_.empty() ? Device::notice() : helpText_, counters);
    stats_.drawCalls = counters.drawCalls;
    stats_.triangles = counters.triangles;
    if (captureRequested_) ReadBack();
    if (!errorsChecked_) {
        // The first frame tells whether the driver refused anything; later frames are not slowed by asking.
        errorsChecked_ = true;
        if (const GLenum code = glGetError(); code != GL_NO_ERROR)
            Log::Write("RENDER: the graphics driver reported error " + std::to_string(code) + " in the first frame");
    }
    stats_.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FrameRenderer::ReadBack() {
    captureRequested_ = false;
    captureWidth_ = Screen::width();
    captureHeight_ = Screen::height();
    const std::size_t row = static_cast<std::size_t>(captureWidth_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(captureHeight_));
    // Packs the rows without padding, as the buffer size and the row offsets below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, captureWidth_, captureHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    capture_.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so the rows are turned over: with a height of 3, row 0
    // goes to row 2 and row 1 stays.
    for (int y = 0; y < captureHeight_; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    capture_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(captureHeight_ - 1 - y)));
    // The interface blends into alpha too: a picture of the screen is opaque.
    for (std::size_t i = 3; i < capture_.size(); i += 4) capture_[i] = 255;
    captured_ = true;
}

bool FrameRenderer::TakeCapture(std::vector<std::uint8_t>& pixels, int& width, int& height) {
    if (!captured_) return false;
    captured_ = false;
    // The pixels are moved out, not copied; ReadBack sizes the buffer again for the next capture.
    pixels = std::move(capture_);
    width = captureWidth_;
    height = captureHeight_;
    return true;
}

} // namespace Platform

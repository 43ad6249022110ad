#include "Platform/Window/FrameRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "Platform/Log.h"
#include "Platform/Screen.h"
#include "Platform/Window/detail/FrameDrawing.h"

namespace Platform {

FrameRenderer::FrameRenderer() : drawing_(std::make_unique<detail::FrameDrawing>()) {}

FrameRenderer::~FrameRenderer() {
    if (current_ == this) current_ = nullptr;
}

std::unique_ptr<FrameRenderer> FrameRenderer::Create(std::string& error) {
    std::unique_ptr<FrameRenderer> renderer(new FrameRenderer());
    if (!renderer->drawing_->Build(error)) return nullptr;
    current_ = renderer.get();
    return renderer;
}

void FrameRenderer::Render() {
    const auto start = std::chrono::steady_clock::now();
    detail::DrawCounters counters;
    stats_.cameras = drawing_->Draw(helpText_, counters);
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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, captureWidth_, captureHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    capture_.resize(bottomUp.size());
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
    pixels = std::move(capture_);
    width = captureWidth_;
    height = captureHeight_;
    return true;
}

} // namespace Platform

#pragma once

namespace Platform {

/// Size of the screen in pixels. Screen positions count from the bottom-left corner, x right, y up.
/// Headless runs use 1280 x 720; the window sets its own size.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
    /// Width over height.
    static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

    /// Whether frames are drawn to a screen in this run: true while the window's renderer exists;
    /// headless runs draw nothing.
    static bool drawn() { return drawn_; }
    static void SetDrawn(bool drawn) { drawn_ = drawn; }

    static constexpr int headlessWidth = 1280;
    static constexpr int headlessHeight = 720;

private:
    static inline int width_ = headlessWidth;
    static inline int height_ = headlessHeight;
    static inline bool drawn_ = false;
};

} // namespace Platform

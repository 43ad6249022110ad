#pragma once
#include <cstdint>

namespace Platform {

/// What the last frame cost the renderer.
struct RenderStats {
    /// Draw calls handed to the graphics card, all cameras and the interface together.
    int drawCalls = 0;
    /// Triangles in those calls (two per particle, one for the sky).
    std::int64_t triangles = 0;
    /// Cameras that drew.
    int cameras = 0;
    /// Real seconds spent drawing: the renderer's work plus handing the picture to the screen.
    double drawSeconds = 0;
    /// The share of the window's width and height the 3D world was drawn at (1: every pixel).
    float worldScale = 1;
};

} // namespace Platform

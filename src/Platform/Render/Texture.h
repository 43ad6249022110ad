#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"

namespace Platform {

/// A picture on the CPU, 8-bit RGBA rows from the top: what materials and interface images name
/// and the renderer uploads.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    bool repeat = true;                // wrap (ground, bark) or clamp (pictures, icons)
    bool smooth = true;                // linear filtering with mipmaps, or nearest
    /// Grows with every change, so a renderer knows when to upload again.
    std::uint64_t version = 1;

    void Resize(int newWidth, int newHeight, Color fill = {0, 0, 0, 0});
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
};

} // namespace Platform

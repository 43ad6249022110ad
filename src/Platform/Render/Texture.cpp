#include "Platform/Render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void Texture::Resize(int newWidth, int newHeight, Color fill) {
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = ToByte(fill.r);
        pixels[i + 1] = ToByte(fill.g);
        pixels[i + 2] = ToByte(fill.b);
        pixels[i + 3] = ToByte(fill.a);
    }
    ++version;
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

} // namespace Platform

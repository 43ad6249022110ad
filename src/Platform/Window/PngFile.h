#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Platform {

/// Pictures written as PNG files (screenshots).
class PngFile {
public:
    /// Writes 8-bit RGBA rows from the top; false with error set when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
                      std::string& error);
};

} // namespace Platform

/*
 * Checks that the pixels cover the stated size, then hands them to stb_image_write and turns a
 * failure into a message that starts with the path.
 */
#include "Platform/Window/PngFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace Platform {

bool PngFile::Write(const std::string& path, int width, int height, std::span<const std::uint8_t> pixels,
                    std::string& error) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * 4) {
        error = path + ": no picture to write";
        return false;
    }
    // Cleared first, so an old errno from earlier work is not given as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = path + ": can't write the picture" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    return true;
}

} // namespace Platform

#include "Platform/Core/Screen.h"

#include <algorithm>

namespace Platform {

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

} // namespace Platform

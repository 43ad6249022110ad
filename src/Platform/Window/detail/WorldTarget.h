#pragma once
#include <epoxy/gl.h>

#include <string>

#include "Platform/Window/detail/GlProgram.h"

namespace Platform::detail {

/// The picture the 3D world is drawn into when it is drawn smaller than the window: a colour
/// texture and a depth buffer of the scaled size, scaled up to the window's back buffer once the
/// cameras have drawn (the interface is drawn after, at full size, straight into the back buffer).
class WorldTarget {
public:
    WorldTarget() = default;
    ~WorldTarget();
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

    /// The program that scales the picture up; false with error set when it cannot be made.
    bool Build(std::string& error);

    /// Makes the picture width x height (remade only when the size changes) and draws into it from
    /// now on; false when the graphics card cannot, and the world is then drawn at full size.
    bool Begin(int width, int height);
    /// Scales the picture up to the whole back buffer (windowWidth x windowHeight), filtered, and draws
    /// into the back buffer from now on. A drawn triangle, not a framebuffer blit: the software
    /// renderer blits a scaled picture several times slower than it draws one.
    void Present(int windowWidth, int windowHeight) const;

private:
    void Release();

    GlProgram program_;
    GLuint emptyArray_ = 0;
    GLint picture_ = -1;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

} // namespace Platform::detail

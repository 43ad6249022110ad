#pragma once
#include <epoxy/gl.h>

#include <array>
#include <string>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform {
struct SkyMaterial;
}

namespace Platform::detail {

/// The sky behind everything, one full-screen triangle. What depends only on the direction in the
/// sky's own turn (the gradient, the clouds' cover, the stars) is drawn once into a cube picture
/// and looked up; the sun, its glow, the clouds' light and the fog are worked out per pixel. The
/// picture is drawn a face a frame when the sky changes, and until it is whole, or where a zoomed
/// camera would magnify its texels, every pixel works the sky out in full.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Build(std::string& error);
    void Draw(const SkyMaterial& sky, const CameraView& view, const Lighting& lighting, DrawCounters& counters);

    /// Texels along a cube face's edge.
    static constexpr int pictureSize = 1024;

private:
    struct Program {
        GlProgram program;
        GLint forward = -1, right = -1, up = -1, zenith = -1, horizon = -1, ground = -1, sunColor = -1,
              sunDirection = -1, sunCosine = -1, cloudiness = -1, cloudColor = -1, stars = -1, exposure = -1,
              rotation = -1, fogColor = -1, horizonFog = -1, sunLight = -1, picture = -1;
        bool Build(const char* name, const char* defines, std::string& error);
    };
    /// What the cube picture is drawn from.
    struct Look {
        std::array<float, 11> values{};
        bool operator==(const Look&) const = default;
        static Look Of(const SkyMaterial& sky);
    };
    /// Draws the next face of the cube picture when it is not whole or the sky changed.
    void BakeFace(const SkyMaterial& sky, DrawCounters& counters);
    static void SetLook(const Program& program, const SkyMaterial& sky);

    Program full_, bake_, baked_;
    GLuint emptyArray_ = 0, picture_ = 0, faceBuffer_ = 0;
    Look baking_;
    int facesDone_ = 0;
};

} // namespace Platform::detail

#pragma once
#include <epoxy/gl.h>

#include <string>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform {
struct SkyMaterial;
}

namespace Platform::detail {

/// The sky behind everything: one full-screen triangle whose every pixel works out the gradient,
/// the sun disc, the clouds and the stars for its direction.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Build(std::string& error);
    void Draw(const SkyMaterial& sky, const CameraView& view, const Lighting& lighting, DrawCounters& counters);

private:
    GlProgram program_;
    GLuint emptyArray_ = 0;
    GLint forward_ = -1, right_ = -1, up_ = -1, zenith_ = -1, horizon_ = -1, ground_ = -1, sunColor_ = -1,
          sunDirection_ = -1, sunCosine_ = -1, cloudiness_ = -1, cloudColor_ = -1, stars_ = -1, exposure_ = -1,
          rotation_ = -1, fogColor_ = -1, horizonFog_ = -1, sunLight_ = -1;
};

} // namespace Platform::detail

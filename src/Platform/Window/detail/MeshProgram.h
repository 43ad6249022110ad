#pragma once
#include <epoxy/gl.h>

#include <string>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform::detail {

/// The mesh shader made for one case of the scene's lighting: with or without the sun's shadows,
/// with or without lamps, one kind of air (none, the horizon's haze, or one of the fogs), and the
/// full shading per pixel or the cheap one (light and air worked out at the corners, for the lowest
/// qualities where no shadows are drawn). Each program leaves out what its case does not use, so a pixel costs only what it shows.
class MeshProgram {
public:
    struct Case {
        bool shadows = false;
        bool lamps = false;
        /// 0 none, 1 haze, 2 linear fog, 3 exponential fog, 4 squared exponential fog.
        int air = 0;
        bool cheap = false;

        /// The case a camera's lighting needs.
        static Case Of(const Lighting& lighting);
        /// A number from 0 to count - 1, one per case.
        int Index() const { return (shadows ? 1 : 0) + (lamps ? 2 : 0) + air * 4 + (cheap ? 20 : 0); }
        static constexpr int count = 40;
    };

    /// Compiles the program for the case; false with error set when it cannot be made.
    bool Build(const Case& shading, std::string& error);
    /// Makes the program current with the camera's view and lighting; shadowMap is read from unit 1.
    void Use(const CameraView& view, const Lighting& lighting, GLuint shadowMap) const;

private:
    GlProgram program_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, sunDirection_ = -1, sunColor_ = -1, skyAmbient_ = -1,
          groundAmbient_ = -1, exposure_ = -1, hazeColor_ = -1, hazeDistance_ = -1, shadowMatrix_ = -1,
          shadowOffset_ = -1, shadowStep_ = -1, shadowDistance_ = -1, shadowMapUnit_ = -1, fogColor_ = -1,
          fogParameters_ = -1, lightCount_ = -1, lightPosition_ = -1, lightColor_ = -1, lightSpot_ = -1, texture_ = -1;
};

} // namespace Platform::detail

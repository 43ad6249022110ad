#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform::detail {

class SceneContents;

/// The blended effects of one camera, after the meshes: bullet marks on the surfaces, line
/// renderers as ribbons that face the camera, and particles as instanced camera-facing squares.
class EffectsPass {
public:
    EffectsPass() = default;
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    bool Build(std::string& error);
    void Draw(const SceneContents& contents, const CameraView& view, GpuResources& resources, DrawCounters& counters);

    /// Width of a bullet mark in metres.
    static constexpr float markSize = 0.07f;

private:
    struct StripVertex {
        Vector3 position;
        Vector2 uv;  // v < 0: solid; otherwise a round spot over the square
        Color color;
    };
    struct ParticleInstance {
        Vector4 centreAndSize;
        Color color;
    };
    void AddMarks(const SceneContents& contents, const CameraView& view);
    void AddLines(const SceneContents& contents, const CameraView& view);
    void AddQuad(const Vector3 corners[4], const Color& color, bool round);
    void DrawStrips(const CameraView& view, GpuResources& resources, DrawCounters& counters);
    void DrawParticles(const SceneContents& contents, const CameraView& view, GpuResources& resources,
                       DrawCounters& counters);

    GlProgram stripProgram_, particleProgram_;
    GLuint stripArray_ = 0, stripBuffer_ = 0;
    GLuint particleArray_ = 0, cornerBuffer_ = 0, particleBuffer_ = 0;
    std::size_t stripCapacity_ = 0, particleCapacity_ = 0;
    std::vector<StripVertex> strip_;
    std::vector<ParticleInstance> particles_;
    GLint stripViewProjection_ = -1, particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1,
          particleRound_ = -1;
};

} // namespace Platform::detail

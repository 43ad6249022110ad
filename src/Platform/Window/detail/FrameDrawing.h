#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Window/detail/EffectsPass.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/InterfacePass.h"
#include "Platform/Window/detail/MeshPass.h"
#include "Platform/Window/detail/OutlinePass.h"
#include "Platform/Window/detail/RenderTypes.h"
#include "Platform/Window/detail/SceneContents.h"
#include "Platform/Window/detail/ShadowPass.h"
#include "Platform/Window/detail/SkyPass.h"
#include "Platform/Window/detail/TerrainMeshes.h"
#include "Platform/Window/detail/WorldTarget.h"

namespace Platform {
class Camera;
class Light;
class RenderSettings;
}

namespace Platform::detail {

/// The renderer's graphics-card side: the passes, what they share, and the order of a frame.
class FrameDrawing {
public:
    FrameDrawing();
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;

    bool Build(std::string& error);
    /// Draws the whole frame into the back buffer; returns the number of cameras that drew.
    int Draw(std::string_view helpText, DrawCounters& counters);
    /// Whether the sun's shadows may be drawn at all (RenderSettings::shadows picks them per scene).
    void SetShadowsAllowed(bool allowed) { shadows_.SetAllowed(allowed); }
    /// The share of the window's width and height the 3D world is drawn at (then scaled up to the
    /// window; the interface is always drawn at full size).
    void SetWorldScale(float scale) { worldScale_ = scale; }
    float worldScale() const { return worldScale_; }
    /// Light and air worked out at the corners of each triangle, not at every pixel, where no
    /// shadows are drawn.
    void SetCheapShading(bool cheap) { cheapShading_ = cheap; }
    bool shadowsAllowed() const { return shadows_.allowed(); }

private:
    WorldTarget world_;
    float worldScale_ = 1;
    /// Pixels of the picture being drawn per pixel of the window (below 1 while the world is drawn smaller).
    float pixelScale_ = 1;
    bool cheapShading_ = false;
    /// Draws the camera into the picture being drawn, screenWidth x screenHeight pixels.
    void DrawCamera(const Camera& camera, int screenWidth, int screenHeight, DrawCounters& counters);
    static CameraView ViewOf(const Camera& camera, int width, int height);
    /// The lighting for one camera: the sun, the light all around, the air, the nearest lamps.
    void Light(const CameraView& view);
    void LightOfTheSun();
    void LightAllAround(const RenderSettings& settings);
    void Air(const RenderSettings& settings, const CameraView& view);
    void PickLocalLights(const CameraView& view);

    GLuint instanceBuffer_ = 0;
    std::unique_ptr<GpuResources> resources_;
    ShadowPass shadows_;
    MeshPass meshes_;
    SkyPass sky_;
    OutlinePass outlines_;
    EffectsPass effects_;
    InterfacePass interface_;
    TerrainMeshes terrains_;
    SceneContents contents_;
    Lighting lighting_;
    std::vector<std::pair<float, const Platform::Light*>> nearLights_;
};

} // namespace Platform::detail

#include "Platform/Window/detail/FrameDrawing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Platform::detail {
namespace {

Vector3 RGB(const Color& c) { return {c.r, c.g, c.b}; }

/// Row i of a matrix (glm keeps columns).
Vector4 Row(const Matrix4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// Dividing by the normal's length makes the plane's value at a point a distance in world units,
// which can be compared with a sphere's radius.
Vector4 Plane(const Vector4& p) { return p / glm::length(Vector3(p)); }

/// The most light (as brightness) that flat ground in full sun takes before the light is scaled down.
constexpr float brightestGround = 1.3f;

} // namespace

FrameDrawing::FrameDrawing() = default;

// The resources were given the instance buffer's name, so they go before the buffer does.
FrameDrawing::~FrameDrawing() {
    resources_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool FrameDrawing::Build(std::string& error) {
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 256 * sizeof(MeshInstance), nullptr, GL_STREAM_DRAW);
    resources_ = std::make_unique<GpuResources>(instanceBuffer_);
    return shadows_.Build(instanceBuffer_, error) && meshes_.Build(instanceBuffer_, shadows_.map(), error) &&
           sky_.Build(error) && outlines_.Build(error) && effects_.Build(error) && interface_.Build(error) &&
           world_.Build(error);
}

CameraView FrameDrawing::ViewOf(const Camera& camera, int width, int height) {
    CameraView view;
    const Transform& transform = camera.transform();
    const Quaternion rotation = transform.rotation();
    view.position = transform.position();
    view.forward = rotation * Vectors::forward;
    view.up = rotation * Vectors::up;
    view.right = rotation * Vectors::right;
    view.view = glm::lookAtLH(view.position, view.position + view.forward, view.up);
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    // The limits keep the projection finite: the tangent breaks down at 0 and 180 degrees, and the
    // far plane must lie beyond the near one.
    const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
    const float nearClip = std::max(camera.nearClipPlane, 1e-4f);
    const float farClip = std::max(camera.farClipPlane, nearClip * 1.001f);
    view.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
    view.viewProjection = view.projection * view.view;
    view.tanHalfHeight = std::tan(fov * 0.5f);
    view.tanHalfWidth = view.tanHalfHeight * aspect;
    view.farClip = farClip;
    // How many pixels one unit covers at distance 1: with 720 pixels and a 60 degree view, 720 /
    // (2 * 0.577) is about 624, and at distance 10 about 62.
    view.pixelsPerUnitAtOne = static_cast<float>(height) / (2 * view.tanHalfHeight);
    view.cullingMask = camera.cullingMask;
    const Matrix4& m = view.viewProjection;
    const Vector4 r0 = Row(m, 0), r1 = Row(m, 1), r2 = Row(m, 2), r3 = Row(m, 3);
    // A point is in view when x, y and z each lie between -w and w in clip space. Each bound is a
    // sum or difference of rows, such as w + x >= 0 for the left side. The order is left, right,
    // bottom, top, near, far, with normals pointing inwards.
    view.planes = {Plane(r3 + r0), Plane(r3 - r0), Plane(r3 + r1), Plane(r3 - r1), Plane(r3 + r2), Plane(r3 - r2)};
    return view;
}

void FrameDrawing::PickLocalLights(const CameraView& view) {
    nearLights_.clear();
    for (const Platform::Light* light : contents_.lights)
        if (light->type != LightType::Directional)
            nearLights_.emplace_back(glm::length(light->transform().position() - view.position), light);
    const auto count = std::min<std::size_t>(nearLights_.size(), maxLocalLights);
    // Only the nearest count lights need to be in order; the rest are not used.
    std::partial_sort(nearLights_.begin(), nearLights_.begin() + static_cast<std::ptrdiff_t>(count), nearLights_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    lighting_.localLightCount = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Platform::Light& light = *nearLights_[i].second;
        const Color color = light.finalColor();
        lighting_.localPosition[i] = Vector4(light.transform().position(), std::max(light.range, 1e-3f));
        lighting_.localColor[i] = {color.r, color.g, color.b, 1};
        const float halfCone = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        // No cosine is below -1, so -2 is a limit that every direction passes, for lights without
        // a cone. A 60 degree spot gets cos 30, about 0.866.
        lighting_.localSpot[i] = Vector4(light.transform().forward(),
                                         light.type == LightType::Spot ? std::cos(halfCone) : -2.0f);
    }
}

void FrameDrawing::Light(const CameraView& view) {
    const RenderSettings& settings = RenderSettings::Current();
    LightOfTheSun();
    LightAllAround(settings);
    Air(settings, view);
    PickLocalLights(view);
    lighting_.cheapShading = cheapShading_;
}

void FrameDrawing::LightOfTheSun() {
    // Without a directional light these values stay: a unit direction, and no colour.
    lighting_.sunDirection = Normalized(Vector3{0.3f, 0.6f, 0.7f});
    lighting_.sunColor = {0, 0, 0};
    lighting_.sunLit = false;
    for (const Platform::Light* light : contents_.lights)
        if (light->type == LightType::Directional) {
            // Points towards the sun, against the way its light travels. The first directional
            // light in the list is taken and the search ends.
            lighting_.sunDirection = -light->transform().forward();
            lighting_.sunColor = RGB(light->finalColor());
            lighting_.sunLit = glm::dot(lighting_.sunColor, Vector3(1)) > 1e-3f;
            break;
        }
}

void FrameDrawing::LightAllAround(const RenderSettings& settings) {
    lighting_.ambient = RGB(settings.ambientLight) * settings.ambientIntensity;
    // More from the open sky above than from the ground below, the same on average.
    lighting_.skyAmbient = lighting_.ambient * 1.2f;
    lighting_.groundAmbient = lighting_.ambient * 0.8f;
    // The light on flat ground in full sun, as brightness: past a limit everything is scaled down,
    // so a scene lit by a strong ambient light and a high sun keeps its colours and its shadows.
    const auto brightness = [](const Vector3& c) { return glm::dot(c, Vector3(0.3f, 0.59f, 0.11f)); };
    // White ambient of 0.5 gives 0.6 from the sky; a white sun of 1 straight overhead makes it
    // 1.6, and the exposure becomes 1.3 / 1.6, about 0.81. A sun below the horizon adds nothing.
    const float noon = brightness(lighting_.skyAmbient) +
                       brightness(lighting_.sunColor) * std::max(lighting_.sunDirection.y, 0.0f);
    lighting_.exposure = noon > brightestGround ? brightestGround / noon : 1.0f;
}

void FrameDrawing::Air(const RenderSettings& settings, const CameraView& view) {
    // -1 stands for no fog, whatever mode the settings name.
    lighting_.fogMode = settings.fog ? static_cast<int>(settings.fogMode) : -1;
    lighting_.fogColor = RGB(settings.fogColor);
    lighting_.fogParameters = {settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance};
    // Without fog, far things still pale a little towards the horizon's colour: half way at
    // three times the far plane, so what the camera can reach is touched, never hidden.
    const SkyMaterial* sky = settings.skyboxMaterial();
    lighting_.hazeColor = sky ? RGB(sky->horizonColor) * sky->exposure : lighting_.fogColor;
    lighting_.hazeDistance = sky ? view.farClip * 3 : 0;
}

void FrameDrawing::DrawCamera(const Camera& camera, int screenWidth, int screenHeight, DrawCounters& counters) {
    const Vector4 share = camera.rect;
    const int x = static_cast<int>(std::lround(std::clamp(share.x, 0.0f, 1.0f) * static_cast<float>(screenWidth)));
    const int y = static_cast<int>(std::lround(std::clamp(share.y, 0.0f, 1.0f) * static_cast<float>(screenHeight)));
    const int right = static_cast<int>(std::lround(std::clamp(share.x + share.z, 0.0f, 1.0f) * static_cast<float>(screenWidth)));
    const int top = static_cast<int>(std::lround(std::clamp(share.y + share.w, 0.0f, 1.0f) * static_cast<float>(screenHeight)));
    if (right <= x || top <= y) return;
    const CameraView view = ViewOf(camera, right - x, top - y);
    Light(view);
    // The sun's shadow map first: it draws into its own picture.
    shadows_.Draw(contents_, view, camera.clearFlags == CameraClearFlags::Depth, lighting_, *resources_, counters);
    glViewport(x, y, right - x, top - y);
    glScissor(x, y, right - x, top - y);
    glEnable(GL_SCISSOR_TEST);
    const SkyMaterial* sky = camera.clearFlags == CameraClearFlags::Skybox ? RenderSettings::Current().skyboxMaterial()
                                                                             : nullptr;
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
        const Color& fill = camera.backgroundColor;
        glClearColor(fill.r, fill.g, fill.b, 1);
        glClear(sky ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                    : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
    // The sky after the opaque meshes, at the far plane: only the pixels they left are worked out.
    meshes_.DrawOpaque(contents_, view, lighting_, *resources_, terrains_, counters);
    if (sky) sky_.Draw(*sky, view, lighting_, counters);
    // Outlines over the sky they may stand against, under what is blended in front of them.
    outlines_.Draw(meshes_.outlined(), view, right - x, top - y, pixelScale_, counters);
    meshes_.DrawTransparent(view, lighting_, counters);
    effects_.Draw(contents_, view, *resources_, counters);
}

int FrameDrawing::Draw(std::string_view helpText, DrawCounters& counters) {
    contents_.Collect();
    const int width = Screen::width(), height = Screen::height();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise, seen from the front.
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    // The world smaller than the window when its scale says so, into a picture of its own.
    int worldWidth = width, worldHeight = height;
    bool scaled = false;
    if (worldScale_ < 1 && !contents_.cameras.empty()) {
        worldWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * worldScale_)));
        worldHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * worldScale_)));
        scaled = world_.Begin(worldWidth, worldHeight);
        if (scaled) {
            glViewport(0, 0, worldWidth, worldHeight);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            worldWidth = width;
            worldHeight = height;
        }
    }
    pixelScale_ = static_cast<float>(worldHeight) / static_cast<float>(std::max(height, 1));
    int drawn = 0;
    for (const Camera* camera : contents_.cameras) {
        DrawCamera(*camera, worldWidth, worldHeight, counters);
        ++drawn;
    }
    if (scaled) world_.Present(width, height);
    terrains_.Sweep(*resources_);
    glViewport(0, 0, width, height);
    interface_.Draw(contents_, helpText, *resources_, counters);
    return drawn;
}

} // namespace Platform::detail

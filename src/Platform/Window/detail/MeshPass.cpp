#include "Platform/Window/detail/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Window/detail/SceneContents.h"
#include "Platform/Window/detail/ShadowPass.h"

namespace Platform::detail {
namespace {

constexpr const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in float iReceivesShadows;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out float vReceivesShadows;
out float vTowardsSun;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    mat3 m = mat3(iModel);
    // The inverse transpose of a rotation and scale: the columns over their squared lengths.
    vec3 squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(squared, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor * iColor;
    // Looked up a little off the surface, along its normal: a lit surface does not shade itself.
    vec3 unit = vNormal / max(length(vNormal), 1e-8);
    vShadow = (uShadowMatrix * vec4(world.xyz + unit * uShadowOffset, 1.0)).xyz;
    vReceivesShadows = iReceivesShadows;
    // How nearly the eye looks towards the sun through this point, to the 8th: a broad glow in the
    // air round the sun. It changes slowly across a surface, so the corners work it out.
    float towards = max(dot(normalize(world.xyz - uCameraPosition), uSunDirection), 0.0);
    towards *= towards;
    towards *= towards;
    vTowardsSun = towards * towards;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* fragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in float vReceivesShadows;
in float vTowardsSun;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStep;
uniform float uShadowDistance;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uExposure;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParameters;
uniform vec3 uHazeColor;
uniform float uHazeDistance;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightSpot[4];
out vec4 fragColor;

// The share of the sun that reaches this point: four filtered taps of the shadow map on a turned
// square (soft edges a few texels wide), fading out towards the shadow distance.
float Sunlight(float distance) {
    if (uShadows == 0 || vReceivesShadows < 0.5 || vShadow.z >= 1.0) return 1.0;
    float s = uShadowStep;
    float lit = texture(uShadowMap, vShadow + vec3(-0.6 * s, -1.4 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(1.4 * s, -0.6 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(0.6 * s, 1.4 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(-1.4 * s, 0.6 * s, 0.0));
    return mix(lit * 0.25, 1.0, smoothstep(uShadowDistance * 0.8, uShadowDistance, distance));
}

// Bright colours roll off instead of clipping, keeping their hue: a sunlit meadow under a strong
// ambient light stays green rather than turning flat yellow.
vec3 Shoulder(vec3 c) {
    const float knee = 0.72;
    float top = max(max(c.r, c.g), c.b);
    if (top <= knee) return c;
    float over = (top - knee) / (1.0 - knee);
    float rolled = knee + (1.0 - knee) * over / (1.0 + over);
    return c * (rolled / top);
}

void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = length(uCameraPosition - vWorld);
    float facing = max(dot(n, uSunDirection), 0.0);
    float sun = facing > 0.0 ? facing * Sunlight(d) : 0.0;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * sun;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 direction = toLight / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uLightPosition[i].w, 0.0, 1.0);
        float cone = uLightSpot[i].w < -1.5 ? 1.0
                   : smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), dot(-direction, uLightSpot[i].xyz));
        light += uLightColor[i].rgb * fade * fade * cone * max(dot(n, direction), 0.0);
    }
    vec3 rgb = Shoulder(base.rgb * light * uExposure);
    // Air between the eye and the surface: the fog, or without fog a faint haze of the horizon's
    // colour; both brighter looking towards the sun.
    float f = 0.0;
    vec3 air = uHazeColor;
    if (uFogMode >= 0) {
        if (uFogMode == 0) f = clamp((d - uFogParameters.y) / max(uFogParameters.z - uFogParameters.y, 1e-4), 0.0, 1.0);
        else if (uFogMode == 1) f = 1.0 - exp(-uFogParameters.x * d);
        else f = 1.0 - exp(-(uFogParameters.x * d) * (uFogParameters.x * d));
        air = uFogColor;
    } else if (uHazeDistance > 0.0) {
        f = 0.5 * (1.0 - exp2(-d / uHazeDistance));
    }
    air += uSunColor * vTowardsSun * 0.2;
    rgb = mix(rgb, air, f);
    fragColor = vec4(rgb, base.a);
}
)";


float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

} // namespace

bool MeshPass::Build(GLuint instanceBuffer, GLuint shadowMap, std::string& error) {
    instanceBuffer_ = instanceBuffer;
    shadowMap_ = shadowMap;
    if (!program_.Build("mesh", vertexSource, fragmentSource, error)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    cameraPosition_ = program_.Uniform("uCameraPosition");
    sunDirection_ = program_.Uniform("uSunDirection");
    sunColor_ = program_.Uniform("uSunColor");
    skyAmbient_ = program_.Uniform("uSkyAmbient");
    groundAmbient_ = program_.Uniform("uGroundAmbient");
    exposure_ = program_.Uniform("uExposure");
    hazeColor_ = program_.Uniform("uHazeColor");
    hazeDistance_ = program_.Uniform("uHazeDistance");
    shadows_ = program_.Uniform("uShadows");
    shadowMatrix_ = program_.Uniform("uShadowMatrix");
    shadowOffset_ = program_.Uniform("uShadowOffset");
    shadowStep_ = program_.Uniform("uShadowStep");
    shadowDistance_ = program_.Uniform("uShadowDistance");
    shadowMapUnit_ = program_.Uniform("uShadowMap");
    fogMode_ = program_.Uniform("uFogMode");
    fogColor_ = program_.Uniform("uFogColor");
    fogParameters_ = program_.Uniform("uFogParameters");
    lightCount_ = program_.Uniform("uLightCount");
    lightPosition_ = program_.Uniform("uLightPosition");
    lightColor_ = program_.Uniform("uLightColor");
    lightSpot_ = program_.Uniform("uLightSpot");
    texture_ = program_.Uniform("uTexture");
    return true;
}

void MeshPass::Gather(const SceneContents& contents, const CameraView& view, GpuResources& resources,
                      TerrainMeshes& terrains) {
    opaque_.clear();
    transparent_.clear();
    for (const TerrainItem& terrain : contents.terrains) {
        if (!view.DrawsLayer(terrain.object->layer())) continue;
        const GpuMesh* mesh = terrains.MeshOf(terrain, resources);
        if (!mesh) continue;
        // A terrain lies along the world's axes from its object's position (its rotation is not used).
        const Matrix4 model = glm::translate(Matrix4(1.0f), terrain.object->transform().position());
        const Vector3 centre = Vector3(model * Vector4(mesh->centre, 1));
        if (!view.SeesSphere(centre, mesh->radius)) continue;
        const GLuint texture = terrain.settings ? resources.TextureNamed(terrain.settings->texture) : resources.white();
        opaque_.push_back({mesh, texture, 0, {model, Color{}}});
    }
    for (const MeshItem& item : contents.meshes) {
        if (!view.DrawsLayer(item.layer)) continue;
        const GpuMesh* mesh = resources.MeshNamed(item.mesh);
        if (!mesh) continue;
        const Matrix4& model = item.transform->localToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4(mesh->centre, 1));
        const float radius = mesh->radius * MaxScale(model);
        if (!view.SeesSphere(centre, radius)) continue;
        const float distance = glm::length(centre - view.position);
        // Too small to see; or, placed under a terrain, beyond its distances for small detail
        // (grass, under a metre) and for trees.
        if (distance > radius && radius * view.pixelsPerUnitAtOne < smallestPixels * distance * 0.5f) continue;
        if (const TerrainSettings* terrain = item.terrain) {
            if (!terrain->drawTreesAndFoliage) continue;
            if (distance > (radius < detailRadius ? terrain->detailObjectDistance : terrain->treeDistance)) continue;
        }
        const Material& material = item.renderer->material;
        const Item drawn{mesh, resources.TextureNamed(material.texture), distance,
                         {model, material.color, item.renderer->receiveShadows ? 1.0f : 0.0f}};
        if (material.transparent || material.color.a < 0.999f) transparent_.push_back(drawn);
        else opaque_.push_back(drawn);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void MeshPass::Upload() {
    instances_.clear();
    for (const Item& item : opaque_) instances_.push_back(item.instance);
    for (const Item& item : transparent_) instances_.push_back(item.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
    if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 256);
    // Orphans the last use's storage, so the card need not finish with it first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void MeshPass::SetUniforms(const CameraView& view, const Lighting& lighting) {
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(cameraPosition_, 1, &view.position[0]);
    glUniform3fv(sunDirection_, 1, &lighting.sunDirection[0]);
    glUniform3fv(sunColor_, 1, &lighting.sunColor[0]);
    glUniform3fv(skyAmbient_, 1, &lighting.skyAmbient[0]);
    glUniform3fv(groundAmbient_, 1, &lighting.groundAmbient[0]);
    glUniform1f(exposure_, lighting.exposure);
    glUniform3fv(hazeColor_, 1, &lighting.hazeColor[0]);
    glUniform1f(hazeDistance_, lighting.hazeDistance);
    glUniform1i(shadows_, lighting.shadows ? 1 : 0);
    glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, &lighting.shadowMatrix[0][0]);
    // A texel and a half off the surface; taps a texel apart.
    glUniform1f(shadowOffset_, lighting.shadowTexel * 1.5f);
    glUniform1f(shadowStep_, 1.0f / static_cast<float>(ShadowPass::mapSize));
    glUniform1f(shadowDistance_, lighting.shadowDistance);
    glUniform1i(shadowMapUnit_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glUniform1i(fogMode_, lighting.fogMode);
    glUniform3fv(fogColor_, 1, &lighting.fogColor[0]);
    glUniform3fv(fogParameters_, 1, &lighting.fogParameters[0]);
    glUniform1i(lightCount_, lighting.localLightCount);
    glUniform4fv(lightPosition_, maxLocalLights, &lighting.localPosition[0][0]);
    glUniform4fv(lightColor_, maxLocalLights, &lighting.localColor[0][0]);
    glUniform4fv(lightSpot_, maxLocalLights, &lighting.localSpot[0][0]);
    glUniform1i(texture_, 0);
}

void MeshPass::DrawRange(std::size_t first, std::size_t last, DrawCounters& counters) {
    const std::vector<Item>& items = first < opaque_.size() ? opaque_ : transparent_;
    const std::size_t base = first < opaque_.size() ? 0 : opaque_.size();
    GLuint boundTexture = 0;
    for (std::size_t start = first; start < last;) {
        const Item& head = items[start - base];
        std::size_t end = start + 1;
        while (end < last && items[end - base].mesh == head.mesh && items[end - base].texture == head.texture) ++end;
        glBindVertexArray(head.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        GpuResources::PointInstances(start * sizeof(MeshInstance));
        if (head.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, head.texture);
            boundTexture = head.texture;
        }
        const auto count = static_cast<GLsizei>(end - start);
        glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        counters.Add(static_cast<std::int64_t>(head.mesh->indexCount / 3) * count);
        start = end;
    }
}

void MeshPass::DrawOpaque(const SceneContents& contents, const CameraView& view, const Lighting& lighting,
                          GpuResources& resources, TerrainMeshes& terrains, DrawCounters& counters) {
    Gather(contents, view, resources, terrains);
    if (opaque_.empty() && transparent_.empty()) return;
    Upload();
    if (opaque_.empty()) return;
    SetUniforms(view, lighting);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawRange(0, opaque_.size(), counters);
    glBindVertexArray(0);
}

void MeshPass::DrawTransparent(const CameraView& view, const Lighting& lighting, DrawCounters& counters) {
    if (transparent_.empty()) return;
    SetUniforms(view, lighting);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Far to near: neighbours in the order only share a draw when they share everything.
    DrawRange(opaque_.size(), opaque_.size() + transparent_.size(), counters);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace Platform::detail

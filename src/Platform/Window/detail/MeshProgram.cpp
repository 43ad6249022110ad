#include "Platform/Window/detail/MeshProgram.h"

#include <algorithm>

#include "Platform/Window/detail/ShadowPass.h"

namespace Platform::detail {
namespace {

// What both stages share: the light and the air at a point, seen from the camera.
constexpr const char* commonSource = R"(
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uExposure;
uniform vec3 uFogColor;
uniform vec3 uFogParameters;
uniform vec3 uHazeColor;
uniform float uHazeDistance;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightSpot[4];

// The light on a surface at world facing n, without the sun's shadows (sun is the share of the sun).
vec3 LightAt(vec3 world, vec3 n, float sun) {
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * sun;
#if LAMPS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - world;
        float distance = length(toLight);
        vec3 direction = toLight / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uLightPosition[i].w, 0.0, 1.0);
        float cone = uLightSpot[i].w < -1.5 ? 1.0
                   : smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), dot(-direction, uLightSpot[i].xyz));
        light += uLightColor[i].rgb * fade * fade * cone * max(dot(n, direction), 0.0);
    }
#endif
    return light;
}

// Air between the eye and a point d metres away: the fog, or without fog a faint haze of the
// horizon's colour; both brighter looking towards the sun (towardsSun). The share of air in a.
vec4 AirAt(float d, float towardsSun) {
    float f = 0.0;
    vec3 air = uHazeColor;
#if AIR == 1
    f = 0.5 * (1.0 - exp2(-d / uHazeDistance));
#elif AIR == 2
    f = clamp((d - uFogParameters.y) / max(uFogParameters.z - uFogParameters.y, 1e-4), 0.0, 1.0);
    air = uFogColor;
#elif AIR == 3
    f = 1.0 - exp(-uFogParameters.x * d);
    air = uFogColor;
#elif AIR == 4
    f = 1.0 - exp(-(uFogParameters.x * d) * (uFogParameters.x * d));
    air = uFogColor;
#endif
    return vec4(air + uSunColor * towardsSun * 0.2, f);
}
)";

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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out float vReceivesShadows;
out float vTowardsSun;
out vec3 vLight;
out vec4 vAir;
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
#if CHEAP
    // The cheap shading lights the corners (front faces) and blends their light across.
    vLight = LightAt(world.xyz, unit, max(dot(unit, uSunDirection), 0.0)) * uExposure;
    vAir = AirAt(length(uCameraPosition - world.xyz), vTowardsSun);
#else
    vLight = vec3(0.0);
    vAir = vec4(0.0);
#endif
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
in vec3 vLight;
in vec4 vAir;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStep;
uniform float uShadowDistance;
out vec4 fragColor;

#if SHADOWS
// The share of the sun that reaches this point: four filtered taps of the shadow map on a turned
// square (soft edges a few texels wide), fading out towards the shadow distance.
float Sunlight(float distance) {
    if (vReceivesShadows < 0.5 || vShadow.z >= 1.0) return 1.0;
    float s = uShadowStep;
    float lit = texture(uShadowMap, vShadow + vec3(-0.6 * s, -1.4 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(1.4 * s, -0.6 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(0.6 * s, 1.4 * s, 0.0))
              + texture(uShadowMap, vShadow + vec3(-1.4 * s, 0.6 * s, 0.0));
    return mix(lit * 0.25, 1.0, smoothstep(uShadowDistance * 0.8, uShadowDistance, distance));
}
#endif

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
#if CHEAP
    vec3 rgb = Shoulder(base.rgb * vLight);
    vec4 air = vAir;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = length(uCameraPosition - vWorld);
    float facing = max(dot(n, uSunDirection), 0.0);
#if SHADOWS
    float sun = facing > 0.0 ? facing * Sunlight(d) : 0.0;
#else
    float sun = facing;
#endif
    vec3 rgb = Shoulder(base.rgb * LightAt(vWorld, n, sun) * uExposure);
    vec4 air = AirAt(d, vTowardsSun);
#endif
    fragColor = vec4(mix(rgb, air.rgb, air.a), base.a);
}
)";

std::string Defines(const MeshProgram::Case& shading) {
    return "#define SHADOWS " + std::to_string(shading.shadows ? 1 : 0) + "\n#define LAMPS " +
           std::to_string(shading.lamps ? 1 : 0) + "\n#define AIR " + std::to_string(shading.air) +
           "\n#define CHEAP " + std::to_string(shading.cheap ? 1 : 0) + "\n" + commonSource;
}

} // namespace

MeshProgram::Case MeshProgram::Case::Of(const Lighting& lighting) {
    Case shading;
    // Shadows need the light worked out per pixel: where they are drawn the shading stays full.
    shading.shadows = lighting.shadows;
    shading.cheap = lighting.cheapShading && !lighting.shadows;
    shading.lamps = lighting.localLightCount > 0;
    if (lighting.fogMode >= 0) shading.air = 2 + std::min(lighting.fogMode, 2);
    else if (lighting.fogMode < 0 && lighting.hazeDistance > 0) shading.air = 1;
    return shading;
}

bool MeshProgram::Build(const Case& shading, std::string& error) {
    if (!program_.Build("mesh", vertexSource, fragmentSource, error, Defines(shading))) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    cameraPosition_ = program_.Uniform("uCameraPosition");
    sunDirection_ = program_.Uniform("uSunDirection");
    sunColor_ = program_.Uniform("uSunColor");
    skyAmbient_ = program_.Uniform("uSkyAmbient");
    groundAmbient_ = program_.Uniform("uGroundAmbient");
    exposure_ = program_.Uniform("uExposure");
    hazeColor_ = program_.Uniform("uHazeColor");
    hazeDistance_ = program_.Uniform("uHazeDistance");
    shadowMatrix_ = program_.Uniform("uShadowMatrix");
    shadowOffset_ = program_.Uniform("uShadowOffset");
    shadowStep_ = program_.Uniform("uShadowStep");
    shadowDistance_ = program_.Uniform("uShadowDistance");
    shadowMapUnit_ = program_.Uniform("uShadowMap");
    fogColor_ = program_.Uniform("uFogColor");
    fogParameters_ = program_.Uniform("uFogParameters");
    lightCount_ = program_.Uniform("uLightCount");
    lightPosition_ = program_.Uniform("uLightPosition");
    lightColor_ = program_.Uniform("uLightColor");
    lightSpot_ = program_.Uniform("uLightSpot");
    texture_ = program_.Uniform("uTexture");
    return true;
}

void MeshProgram::Use(const CameraView& view, const Lighting& lighting, GLuint shadowMap) const {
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
    glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, &lighting.shadowMatrix[0][0]);
    // A texel and a half off the surface; taps a texel apart.
    glUniform1f(shadowOffset_, lighting.shadowTexel * 1.5f);
    glUniform1f(shadowStep_, 1.0f / static_cast<float>(ShadowPass::mapSize));
    glUniform1f(shadowDistance_, lighting.shadowDistance);
    glUniform1i(shadowMapUnit_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform3fv(fogColor_, 1, &lighting.fogColor[0]);
    glUniform3fv(fogParameters_, 1, &lighting.fogParameters[0]);
    glUniform1i(lightCount_, lighting.localLightCount);
    glUniform4fv(lightPosition_, maxLocalLights, &lighting.localPosition[0][0]);
    glUniform4fv(lightColor_, maxLocalLights, &lighting.localColor[0][0]);
    glUniform4fv(lightSpot_, maxLocalLights, &lighting.localSpot[0][0]);
    glUniform1i(texture_, 0);
}

} // namespace Platform::detail

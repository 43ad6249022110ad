#include "Platform/Window/detail/SkyPass.h"

#include <cmath>

#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Platform::detail {
namespace {

constexpr const char* vertexSource = R"(
out vec2 vScreen;
void main() {
    // One triangle that covers the screen, clockwise like every front face: (-1,-1), (-1,3), (3,-1).
    vec2 corner = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
    vScreen = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* fragmentSource = R"(
in vec2 vScreen;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDirection;
uniform float uSunCosine;
uniform float uCloudiness;
uniform vec3 uCloudColor;
uniform float uStars;
uniform float uExposure;
uniform vec2 uRotation;  // cos and sin of the turn
uniform vec3 uFogColor;
uniform float uHorizonFog;
uniform vec3 uSunLight;
out vec4 fragColor;

// Hashes without sines: cheap on a software renderer too.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Hash3(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
float Clouds(vec2 p) {
    float sum = 0.0, amplitude = 0.5;
    for (int i = 0; i < 4; ++i) { sum += amplitude * Noise(p); p = p * 2.03 + vec2(1.7, 9.2); amplitude *= 0.5; }
    return sum;
}

void main() {
    vec3 direction = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
    float c = uRotation.x, s = uRotation.y;
    vec3 turned = vec3(c * direction.x - s * direction.z, direction.y, s * direction.x + c * direction.z);
    float h = direction.y;
    vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.6))
                          : mix(uHorizon, uGround, pow(clamp(-h * 4.0, 0.0, 1.0), 0.5));
    float cover = 0.0;
    // Clouds and stars only above the horizon, and only when the sky has them.
    if (h > 0.0 && uCloudiness > 0.001) {
        vec2 plane = turned.xz / (h + 0.08);
        float n = Clouds(plane * 1.2);
        cover = smoothstep(1.0 - uCloudiness - 0.05, 1.15 - uCloudiness * 0.6, n) * smoothstep(0.0, 0.12, h);
    }
    if (h > 0.0 && uStars > 0.001) {
        vec3 cell = floor(turned * 280.0);
        float star = step(0.9975, Hash3(cell)) * (0.5 + 0.5 * Hash3(cell + 3.1));
        color += vec3(star * uStars * (1.0 - cover) * smoothstep(0.0, 0.2, h));
    }
    float toSun = dot(direction, uSunDirection);
    float disc = smoothstep(uSunCosine - 0.00025, uSunCosine + 0.00025, toSun);
    // Powers of the closeness to the sun by multiplying: cheaper than pow on a software renderer.
    float s1 = max(toSun, 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4;
    float glow = pow(s1, 200.0) * 0.35 + s8 * s4 * 0.08;
    // The horizon brightens on the sun's side.
    glow += s2 * s1 * 0.1 * (1.0 - smoothstep(0.0, 0.35, abs(h)));
    color += uSunColor * (disc * (1.0 - cover * 0.9) + glow);
    float lit = 0.75 + 0.25 * s1;
    color = mix(color, uCloudColor * lit, cover * 0.92);
    color *= uExposure;
    // Fog thick at the far plane hides the horizon too, so the ground's far edge melts into the
    // sky; the air is lit as the meshes' fog is, brighter towards the sun.
    vec3 air = uFogColor + uSunLight * s8 * 0.2;
    color = mix(color, air, uHorizonFog * (1.0 - smoothstep(0.0, 0.2, h)));
    fragColor = vec4(color, 1.0);
}
)";

Vector3 RGB(const Color& c) { return {c.r, c.g, c.b}; }

} // namespace

SkyPass::~SkyPass() {
    if (emptyArray_) glDeleteVertexArrays(1, &emptyArray_);
}

bool SkyPass::Build(std::string& error) {
    if (!program_.Build("sky", vertexSource, fragmentSource, error)) return false;
    glGenVertexArrays(1, &emptyArray_);
    forward_ = program_.Uniform("uForward");
    right_ = program_.Uniform("uRight");
    up_ = program_.Uniform("uUp");
    zenith_ = program_.Uniform("uZenith");
    horizon_ = program_.Uniform("uHorizon");
    ground_ = program_.Uniform("uGround");
    sunColor_ = program_.Uniform("uSunColor");
    sunDirection_ = program_.Uniform("uSunDirection");
    sunCosine_ = program_.Uniform("uSunCosine");
    cloudiness_ = program_.Uniform("uCloudiness");
    cloudColor_ = program_.Uniform("uCloudColor");
    stars_ = program_.Uniform("uStars");
    exposure_ = program_.Uniform("uExposure");
    rotation_ = program_.Uniform("uRotation");
    fogColor_ = program_.Uniform("uFogColor");
    horizonFog_ = program_.Uniform("uHorizonFog");
    sunLight_ = program_.Uniform("uSunLight");
    return true;
}

void SkyPass::Draw(const SkyMaterial& sky, const CameraView& view, const Lighting& lighting, DrawCounters& counters) {
    program_.Use();
    const Vector3 right = view.right * view.tanHalfWidth, up = view.up * view.tanHalfHeight;
    glUniform3fv(forward_, 1, &view.forward[0]);
    glUniform3fv(right_, 1, &right[0]);
    glUniform3fv(up_, 1, &up[0]);
    const Vector3 zenith = RGB(sky.zenithColor), horizon = RGB(sky.horizonColor), ground = RGB(sky.groundColor),
                  sun = RGB(sky.sunColor), cloud = RGB(sky.cloudColor);
    glUniform3fv(zenith_, 1, &zenith[0]);
    glUniform3fv(horizon_, 1, &horizon[0]);
    glUniform3fv(ground_, 1, &ground[0]);
    glUniform3fv(sunColor_, 1, &sun[0]);
    glUniform3fv(cloudColor_, 1, &cloud[0]);
    glUniform3fv(sunDirection_, 1, &lighting.sunDirection[0]);
    // Below 0 the disc is hidden: a cosine above 1 is never reached.
    const float radius = sky.sunSize * 0.5f * Mathf::Deg2Rad;
    glUniform1f(sunCosine_, sky.sunSize > 0 ? std::cos(radius) : 2.0f);
    glUniform1f(cloudiness_, Mathf::Clamp01(sky.cloudiness));
    glUniform1f(stars_, Mathf::Clamp01(sky.stars));
    glUniform1f(exposure_, sky.exposure);
    const float turn = sky.rotation * Mathf::Deg2Rad;
    glUniform2f(rotation_, std::cos(turn), std::sin(turn));
    glUniform3fv(fogColor_, 1, &lighting.fogColor[0]);
    glUniform1f(horizonFog_, lighting.fogMode >= 0 ? RenderSettings::Current().FogFactor(view.farClip) : 0.0f);
    glUniform3fv(sunLight_, 1, &lighting.sunColor[0]);
    glEnable(GL_DEPTH_TEST);  // LEQUAL at the far plane: behind everything drawn
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counters.Add(1);
    glDepthMask(GL_TRUE);
}

} // namespace Platform::detail

#include "Platform/Window/detail/SkyPass.h"

#include <cmath>

#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Platform::detail {
namespace {

// With z and w both 1 the depth comes out as exactly 1, the value of a cleared depth buffer, so
// the sky passes only where the depth test accepts equality and nothing nearer was drawn. vScreen
// runs from -1 to 1 over the visible part of the triangle.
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
uniform samplerCube uPicture;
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

// The part of the sky that depends only on the direction in the sky's own turn: the gradient
// with the stars (rgb) and the clouds' cover (a).
vec4 SkyBase(vec3 turned) {
    float h = turned.y;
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
    return vec4(color, cover);
}

// The sky seen along direction over its base: the sun, its glow, the clouds' light, the fog.
vec3 SkyOver(vec3 direction, vec4 base) {
    float h = direction.y;
    vec3 color = base.rgb;
    float cover = base.a;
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
    return mix(color, air, uHorizonFog * (1.0 - smoothstep(0.0, 0.2, h)));
}

void main() {
    vec3 direction = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
#if BAKE
    // A face of the cube picture, in the sky's own turn.
    fragColor = SkyBase(direction);
#else
    float c = uRotation.x, s = uRotation.y;
    vec3 turned = vec3(c * direction.x - s * direction.z, direction.y, s * direction.x + c * direction.z);
#if BAKED
    fragColor = vec4(SkyOver(direction, texture(uPicture, turned)), 1.0);
#else
    fragColor = vec4(SkyOver(direction, SkyBase(turned)), 1.0);
#endif
#endif
}
)";

// Drops alpha and gives three floats in a row, as glUniform3fv reads them.
Vector3 RGB(const Color& c) { return {c.r, c.g, c.b}; }

/// The faces of a cube picture in the order of GL_TEXTURE_CUBE_MAP_POSITIVE_X + i: the direction
/// through the middle of the face and those towards its right (s) and top (t) edges.
struct Face {
    Vector3 forward, right, up;
};
constexpr Face faces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};

} // namespace

SkyPass::~SkyPass() {
    if (emptyArray_) glDeleteVertexArrays(1, &emptyArray_);
    if (picture_) glDeleteTextures(1, &picture_);
    if (faceBuffer_) glDeleteFramebuffers(1, &faceBuffer_);
}

bool SkyPass::Program::Build(const char* name, const char* defines, std::string& error) {
    if (!program.Build(name, vertexSource, fragmentSource, error, defines)) return false;
    forward = program.Uniform("uForward");
    right = program.Uniform("uRight");
    up = program.Uniform("uUp");
    zenith = program.Uniform("uZenith");
    horizon = program.Uniform("uHorizon");
    ground = program.Uniform("uGround");
    sunColor = program.Uniform("uSunColor");
    sunDirection = program.Uniform("uSunDirection");
    sunCosine = program.Uniform("uSunCosine");
    cloudiness = program.Uniform("uCloudiness");
    cloudColor = program.Uniform("uCloudColor");
    stars = program.Uniform("uStars");
    exposure = program.Uniform("uExposure");
    rotation = program.Uniform("uRotation");
    fogColor = program.Uniform("uFogColor");
    horizonFog = program.Uniform("uHorizonFog");
    sunLight = program.Uniform("uSunLight");
    picture = program.Uniform("uPicture");
    return true;
}

bool SkyPass::Build(std::string& error) {
    if (!full_.Build("sky", "#define BAKE 0\n#define BAKED 0\n", error) ||
        !bake_.Build("sky picture", "#define BAKE 1\n#define BAKED 0\n", error) ||
        !baked_.Build("sky from its picture", "#define BAKE 0\n#define BAKED 1\n", error))
        return false;
    glGenVertexArrays(1, &emptyArray_);
    glGenTextures(1, &picture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, picture_);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA8, pictureSize, pictureSize, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, axis, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glGenFramebuffers(1, &faceBuffer_);
    return true;
}

SkyPass::Look SkyPass::Look::Of(const SkyMaterial& sky) {
    return {{sky.zenithColor.r, sky.zenithColor.g, sky.zenithColor.b, sky.horizonColor.r, sky.horizonColor.g,
             sky.horizonColor.b, sky.groundColor.r, sky.groundColor.g, sky.groundColor.b,
             Mathf::Clamp01(sky.cloudiness), Mathf::Clamp01(sky.stars)}};
}

void SkyPass::SetLook(const Program& program, const SkyMaterial& sky) {
    const Vector3 zenith = RGB(sky.zenithColor), horizon = RGB(sky.horizonColor), ground = RGB(sky.groundColor);
    glUniform3fv(program.zenith, 1, &zenith[0]);
    glUniform3fv(program.horizon, 1, &horizon[0]);
    glUniform3fv(program.ground, 1, &ground[0]);
    glUniform1f(program.cloudiness, Mathf::Clamp01(sky.cloudiness));
    glUniform1f(program.stars, Mathf::Clamp01(sky.stars));
}

void SkyPass::BakeFace(const SkyMaterial& sky, DrawCounters& counters) {
    const Look look = Look::Of(sky);
    if (!(look == baking_)) {
        baking_ = look;
        facesDone_ = 0;
    }
    if (facesDone_ == 6) return;
    GLint drawing = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, faceBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(facesDone_), picture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, pictureSize, pictureSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        bake_.program.Use();
        const Face& face = faces[facesDone_];
        glUniform3fv(bake_.forward, 1, &face.forward[0]);
        glUniform3fv(bake_.right, 1, &face.right[0]);
        glUniform3fv(bake_.up, 1, &face.up[0]);
        SetLook(bake_, sky);
        glBindVertexArray(emptyArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        counters.Add(1);
        ++facesDone_;
    } else {
        facesDone_ = -1;  // the card cannot draw into it: the sky is worked out in full from now on
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void SkyPass::Draw(const SkyMaterial& sky, const CameraView& view, const Lighting& lighting, DrawCounters& counters) {
    if (facesDone_ >= 0) BakeFace(sky, counters);
    // The picture while it is whole and a texel covers no more than two pixels.
    const bool fromPicture = facesDone_ == 6 && view.pixelsPerUnitAtOne <= static_cast<float>(pictureSize);
    const Program& program = fromPicture ? baked_ : full_;
    program.program.Use();
    const Vector3 right = view.right * view.tanHalfWidth, up = view.up * view.tanHalfHeight;
    glUniform3fv(program.forward, 1, &view.forward[0]);
    glUniform3fv(program.right, 1, &right[0]);
    glUniform3fv(program.up, 1, &up[0]);
    SetLook(program, sky);
    const Vector3 sun = RGB(sky.sunColor), cloud = RGB(sky.cloudColor);
    glUniform3fv(program.sunColor, 1, &sun[0]);
    glUniform3fv(program.cloudColor, 1, &cloud[0]);
    glUniform3fv(program.sunDirection, 1, &lighting.sunDirection[0]);
    // Below 0 the disc is hidden: a cosine above 1 is never reached.
    const float radius = sky.sunSize * 0.5f * Mathf::Deg2Rad;
    glUniform1f(program.sunCosine, sky.sunSize > 0 ? std::cos(radius) : 2.0f);
    glUniform1f(program.exposure, sky.exposure);
    const float turn = sky.rotation * Mathf::Deg2Rad;
    glUniform2f(program.rotation, std::cos(turn), std::sin(turn));
    glUniform3fv(program.fogColor, 1, &lighting.fogColor[0]);
    glUniform1f(program.horizonFog, lighting.fogMode >= 0 ? RenderSettings::Current().FogFactor(view.farClip) : 0.0f);
    glUniform3fv(program.sunLight, 1, &lighting.sunColor[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, picture_);
    glUniform1i(program.picture, 0);
    glEnable(GL_DEPTH_TEST);  // LEQUAL at the far plane: behind everything drawn
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    counters.Add(1);
    glDepthMask(GL_TRUE);
}

} // namespace Platform::detail

#include "Platform/Window/detail/EffectsPass.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Time.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Window/detail/SceneContents.h"

namespace Platform::detail {
namespace {

// The positions are already in world space, so there is no model matrix to apply.
constexpr const char* stripVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The three vertices of a triangle agree on the sign of uv.y, so a solid strip, at -1 throughout,
// skips the round fade for all its pixels. Alpha under 0.004 is about one step of 255 and is
// dropped as invisible.
constexpr const char* stripFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vUv.y >= 0.0) color.a *= smoothstep(0.5, 0.35, length(vUv - vec2(0.5)));
    if (color.a < 0.004) discard;
    fragColor = color;
}
)";

// Spreads a square around the centre along the camera's right and up. Corners run from -0.5 to
// 0.5, so iCentre.w is the full width: with size 2, corner (-0.5, 0.5) lands one unit left and one
// up, with uv (0, 1).
constexpr const char* particleVertexSource = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = iCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentre.w;
    vUv = aCorner + vec2(0.5);
    vColor = iColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// EffectsPass does not set uTexture: a sampler starts at unit 0, the unit Draw makes active before
// the textures are bound.
constexpr const char* particleFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRound;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (uRound == 1) color.a *= smoothstep(0.5, 0.2, length(vUv - vec2(0.5)));
    if (color.a < 0.004) discard;
    fragColor = color;
}
)";

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Grows a stream buffer to hold bytes (doubling), orphaning the old storage, and fills it.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The capacity never shrinks and starts at 4096 at the least: 1000 bytes reserve 4096, 3000
    // reserve 6000.
    if (bytes > capacity) capacity = std::max<std::size_t>(bytes * 2, 4096);
    // New storage on each call lets the card finish earlier draws from the old one without holding
    // up this upload. DrawParticles counts on that, as it refills one buffer for system after
    // system.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Records the layout in the bound vertex array, against the buffer bound to GL_ARRAY_BUFFER at
// this moment, so both must be bound before the call. Divisor 0 steps once a vertex, 1 once an
// instance.
void Attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset, GLuint divisor = 0) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

} // namespace

// OpenGL ignores the name 0, so a pass whose Build failed early can be destroyed too. The context
// must still be current.
EffectsPass::~EffectsPass() {
    glDeleteVertexArrays(1, &stripArray_);
    glDeleteVertexArrays(1, &particleArray_);
    const GLuint buffers[] = {stripBuffer_, cornerBuffer_, particleBuffer_};
    glDeleteBuffers(3, buffers);
}

// Stops at the first program that fails, before any buffer is made. The vertex layouts are
// recorded here once; drawing only binds the arrays again.
bool EffectsPass::Build(std::string& error) {
    if (!stripProgram_.Build("strip", stripVertexSource, stripFragmentSource, error)) return false;
    if (!particleProgram_.Build("particle", particleVertexSource, particleFragmentSource, error)) return false;
    stripViewProjection_ = stripProgram_.Uniform("uViewProjection");
    particleViewProjection_ = particleProgram_.Uniform("uViewProjection");
    particleRight_ = particleProgram_.Uniform("uRight");
    particleUp_ = particleProgram_.Uniform("uUp");
    particleRound_ = particleProgram_.Uniform("uRound");

    glGenVertexArrays(1, &stripArray_);
    glGenBuffers(1, &stripBuffer_);
    glBindVertexArray(stripArray_);
    glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_);
    Attribute(0, 3, sizeof(StripVertex), offsetof(StripVertex, position));
    Attribute(1, 2, sizeof(StripVertex), offsetof(StripVertex, uv));
    Attribute(2, 4, sizeof(StripVertex), offsetof(StripVertex, color));

    // In triangle strip order: bottom left, bottom right, top left, top right.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    Attribute(0, 2, 2 * sizeof(float), 0);
    // This buffer has no storage yet. The layout refers to its name, which stays the same when
    // Stream replaces the storage.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    Attribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, centreAndSize), 1);
    Attribute(2, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), 1);
    glBindVertexArray(0);
    return true;
}

// Cuts the quad from corner 0 to corner 2 into two triangles, so the corners must be given in
// order around the edge. A v of -1 tells the shader to fill it solid.
void EffectsPass::AddQuad(const Vector3 corners[4], const Color& color, bool round) {
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) strip_.push_back({corners[i], round ? uvs[i] : Vector2{0, -1}, color});
}

void EffectsPass::AddMarks(const SceneContents& contents, const CameraView& view) {
    const Color markColor{0.05f, 0.045f, 0.04f, 0.9f};
    for (const SurfaceMark& mark : contents.marks) {
        const float size = mark.size > 0 ? mark.size : markSize;
        if (!view.SeesSphere(mark.position, size)) continue;
        const Vector3 normal = Normalized(mark.normal);
        const Vector3 helper = std::abs(normal.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        const Vector3 side = Normalized(glm::cross(helper, normal)) * (size * 0.5f);
        const Vector3 other = glm::cross(normal, side);
        // Lifted off the surface a little so the depth test keeps it in front.
        const Vector3 centre = mark.position + normal * 0.004f;
        const Vector3 corners[4] = {centre - side - other, centre + side - other, centre + side + other,
                                    centre - side + other};
        AddQuad(corners, markColor, true);
    }
}

void EffectsPass::AddLines(const SceneContents& contents, const CameraView& view) {
    for (const LineRenderer* line : contents.lines) {
        const int count = line->positionCount();
        if (count < 2) continue;
        // Four points make three segments, or four in a loop, where the modulo in b joins point 3
        // back to point 0.
        const int segments = line->loop ? count : count - 1;
        const Color tint = line->material.color;
        for (int s = 0; s < segments; ++s) {
            const int a = s, b = (s + 1) % count;
            const Vector3 pa = line->WorldPosition(a), pb = line->WorldPosition(b);
            const Vector3 along = pb - pa;
            // Points within a millionth of a unit of each other give no direction to build a
            // ribbon on.
            if (glm::dot(along, along) < 1e-12f) continue;
            // Each segment turns its flat side to the camera.
            const Vector3 toCamera = view.position - (pa + pb) * 0.5f;
            Vector3 side = glm::cross(along, toCamera);
            // When the camera looks straight along the segment the cross product vanishes, and its
            // own right stands in as the side.
            if (glm::dot(side, side) < 1e-12f) side = view.right;
            side = Normalized(side);
            const Vector3 wa = side * (line->WidthAt(a) * 0.5f), wb = side * (line->WidthAt(b) * 0.5f);
            const Color ca = Times(line->ColorAt(a), tint), cb = Times(line->ColorAt(b), tint);
            // Written out instead of using AddQuad, which takes a single colour: here each end has
            // its own colour and width, so the ribbon can fade and taper.
            const StripVertex quad[6] = {{pa - wa, {0, -1}, ca}, {pb - wb, {0, -1}, cb}, {pb + wb, {0, -1}, cb},
                                         {pa - wa, {0, -1}, ca}, {pb + wb, {0, -1}, cb}, {pa + wa, {0, -1}, ca}};
            strip_.insert(strip_.end(), std::begin(quad), std::end(quad));
        }
    }
}

void EffectsPass::DrawStrips(const CameraView& view, GpuResources&, DrawCounters& counters) {
    if (strip_.empty()) return;
    Stream(stripBuffer_, stripCapacity_, strip_.data(), strip_.size() * sizeof(StripVertex));
    stripProgram_.Use();
    glUniformMatrix4fv(stripViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
    glBindVertexArray(stripArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(strip_.size()));
    // Three vertices to a triangle: one mark or one segment is 6 vertices and counts as 2.
    counters.Add(static_cast<std::int64_t>(strip_.size() / 3));
}

void EffectsPass::DrawParticles(const SceneContents& contents, const CameraView& view, GpuResources& resources,
                                DrawCounters& counters) {
    particleProgram_.Use();
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(particleRight_, 1, &view.right[0]);
    glUniform3fv(particleUp_, 1, &view.up[0]);
    glBindVertexArray(particleArray_);
    for (const ParticleSystem* system : contents.particles) {
        if (system->particleCount() == 0) continue;
        particles_.clear();
        const Matrix4 toWorld = system->SimulationToWorld();
        const Color tint = Times(system->material.GetColor("_TintColor"), system->material.color);
        for (const Particle& particle : system->particles()) {
            const Vector3 centre = Vector3(toWorld * Vector4(particle.position, 1));
            const float size = system->CurrentSize(particle);
            // The centre is in world space by now, as the view's planes are. The full size as
            // radius leaves room for the square's corners.
            if (!view.SeesSphere(centre, size)) continue;
            particles_.push_back({Vector4(centre, size), Times(system->CurrentColor(particle), tint)});
        }
        if (particles_.empty()) continue;
        Stream(particleBuffer_, particleCapacity_, particles_.data(), particles_.size() * sizeof(ParticleInstance));
        const bool textured = !system->material.texture.empty();
        glBindTexture(GL_TEXTURE_2D, textured ? resources.TextureNamed(system->material.texture) : resources.white());
        glUniform1i(particleRound_, textured ? 0 : 1);
        // Four corners as a strip are two triangles for each particle, hence the doubled count
        // below.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
        counters.Add(static_cast<std::int64_t>(particles_.size()) * 2);
    }
}

void EffectsPass::Draw(const SceneContents& contents, const CameraView& view, GpuResources& resources,
                       DrawCounters& counters) {
    // Cleared for each camera, because ribbons turn towards the view and marks are culled against
    // it.
    strip_.clear();
    AddMarks(contents, view);
    AddLines(contents, view);
    if (strip_.empty() && contents.particles.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // With depth writes on, a see-through effect drawn early would cut out the ones behind it that
    // come later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    DrawStrips(view, resources, counters);
    DrawParticles(contents, view, resources, counters);
    // FrameDrawing enables culling once a frame, before its camera loop, so it has to be back on
    // for the next camera's meshes.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace Platform::detail

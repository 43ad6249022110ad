#include "Platform/Window/detail/InterfacePass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Selectable.h"
#include "Platform/UI/Text.h"
#include "Platform/Window/detail/SceneContents.h"

namespace Platform::detail {
namespace {

// Turns pixels into clip space: on a screen 800 wide, x 200 becomes 200 / 800 * 2 - 1 = -0.5.
// aLocal runs from 0 to 1 across the quad for the radial fills; aFill is the same at all four
// corners, so interpolation leaves it unchanged.
constexpr const char* vertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The radial fills: a pivot, the direction the fill starts from, and the angle it spans.
constexpr const char* fragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;
#if RADIAL
bool Shown() {
    int method = int(vFill.x + 0.5);
    if (method < 3) return true;
    int origin = int(vFill.z + 0.5);
    bool clockwise = vFill.w > 0.5;
    vec2 pivot;
    float start;
    float span;
    if (method == 3) {
        vec2 corners[4] = vec2[4](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
        float starts[4] = float[4](0.5 * PI, 0.0, -0.5 * PI, PI);
        pivot = corners[origin]; start = starts[origin]; span = 0.5 * PI;
    } else if (method == 4) {
        vec2 edges[4] = vec2[4](vec2(0.5, 0), vec2(0, 0.5), vec2(0.5, 1), vec2(1, 0.5));
        float starts[4] = float[4](PI, 0.5 * PI, 0.0, -0.5 * PI);
        pivot = edges[origin]; start = starts[origin]; span = PI;
    } else {
        float starts[4] = float[4](-0.5 * PI, 0.0, 0.5 * PI, PI);
        pivot = vec2(0.5); start = starts[origin]; span = 2.0 * PI;
    }
    if (!clockwise && method != 5) start -= span;
    vec2 d = vLocal - pivot;
    if (dot(d, d) < 1e-10) return vFill.y > 0.0;
    float angle = atan(d.y, d.x);
    float turned = clockwise ? start - angle : angle - start;
    turned = mod(turned + 4.0 * PI, 2.0 * PI);
    if (method != 5 && turned > span + 1e-4) return false;
    return turned <= vFill.y * span;
}
#endif
void main() {
#if RADIAL
    if (!Shown()) discard;
#endif
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a < 0.002) discard;
    fragColor = color;
}
)";

constexpr float helpPixelSize = 18;

// Rectangles that do not overlap give a size of 0, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0. Add then drops whatever is clipped to that.
InterfacePass::Rect Intersect(const InterfacePass::Rect& a, const InterfacePass::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangles only count when both sides are clipped. Exact comparison is enough, because a
// clip is handed down to the children as an unchanged copy.
bool SameClip(bool clippedA, const InterfacePass::Rect& a, bool clippedB, const InterfacePass::Rect& b) {
    if (clippedA != clippedB) return false;
    return !clippedA || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

void Attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

InterfacePass::~InterfacePass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

bool InterfacePass::Build(std::string& error) {
    if (!plainProgram_.Build("interface", vertexSource, fragmentSource, error, "#define RADIAL 0\n") ||
        !radialProgram_.Build("interface", vertexSource, fragmentSource, error, "#define RADIAL 1\n"))
        return false;
    if (!text_.Open(error)) return false;
    plainScreen_ = plainProgram_.Uniform("uScreen");
    plainTexture_ = plainProgram_.Uniform("uTexture");
    radialScreen_ = radialProgram_.Uniform("uScreen");
    radialTexture_ = radialProgram_.Uniform("uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Attribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
    Attribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
    Attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
    Attribute(3, 2, sizeof(Vertex), offsetof(Vertex, local));
    Attribute(4, 4, sizeof(Vertex), offsetof(Vertex, fill));
    glBindVertexArray(0);
    return true;
}

void InterfacePass::Add(const Quad& quad, bool clipped, const Rect& clip) {
    if (quad.rect.width <= 0 || quad.rect.height <= 0 || quad.color.a <= 0) return;
    if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
    const float x0 = quad.rect.x, y0 = quad.rect.y, x1 = x0 + quad.rect.width, y1 = y0 + quad.rect.height;
    const Vertex corners[4] = {
        {{x0, y0}, {quad.uvMin.x, quad.uvMin.y}, quad.color, {0, 0}, quad.fill},
        {{x1, y0}, {quad.uvMax.x, quad.uvMin.y}, quad.color, {1, 0}, quad.fill},
        {{x1, y1}, {quad.uvMax.x, quad.uvMax.y}, quad.color, {1, 1}, quad.fill},
        {{x0, y1}, {quad.uvMin.x, quad.uvMax.y}, quad.color, {0, 1}, quad.fill},
    };
    const auto first = static_cast<GLsizei>(vertices_.size());
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
    const bool radial = quad.fill.x > 2.5f;
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == quad.texture && last.radial == radial && SameClip(last.clipped, last.clip, clipped, clip)) {
            last.count += 6;
            return;
        }
    }
    commands_.push_back({quad.texture, radial, clipped, clip, first, 6});
}

// Mixes the graphic's own colour, its selectable's tint and the alpha of its canvas groups. Each
// call moves the fade on by a frame's time, so it should run once per graphic and frame; a second
// call would make the fade run faster.
Color InterfacePass::ColorOf(const Graphic& graphic) {
    const Selectable* selectable = graphic.tintedBy();
    Color tint{};
    if (selectable) {
        const Color target = selectable->CurrentTint();
        const auto [entry, fresh] = fades_.try_emplace(&graphic);
        Fade& fade = entry->second;
        if (fresh) fade.from = fade.to = fade.shown = target;  // a graphic first drawn shows its state at once
        // A new target starts from the colour on screen, so a fade cut short does not jump. If red
        // is halfway from 1 to 0.5 and the target returns to 1, the new fade starts at 0.75.
        if (!(fade.to == target)) {
            fade.from = fade.shown;
            fade.to = target;
            fade.elapsed = 0;
        }
        fade.seen = true;
        const float duration = selectable->colors.fadeDuration;
        fade.elapsed += Time::unscaledDeltaTime();
        // With a duration of 0.2 and 0.05 elapsed, t is 0.25. A duration of 0 goes straight to the
        // target and avoids the division.
        const float t = duration > 0 ? Mathf::Clamp01(fade.elapsed / duration) : 1.0f;
        fade.shown = {Mathf::Lerp(fade.from.r, fade.to.r, t), Mathf::Lerp(fade.from.g, fade.to.g, t),
                      Mathf::Lerp(fade.from.b, fade.to.b, t), Mathf::Lerp(fade.from.a, fade.to.a, t)};
        tint = fade.shown;
    }
    const Color& own = graphic.color;
    // The group's alpha is applied after the fade, so a change in it shows at once.
    return {own.r * tint.r, own.g * tint.g, own.b * tint.b,
            own.a * tint.a * CanvasGroup::AlphaAt(graphic.gameObject())};
}

// Drops the fades that ColorOf did not touch since the last sweep and clears the mark on the rest.
// The keys are only addresses and are not followed here, so a graphic that no longer exists does
// no harm. One that was not drawn for a frame comes back in its current state without fading.
void InterfacePass::SweepFades() {
    for (auto it = fades_.begin(); it != fades_.end();) {
        if (!it->second.seen) {
            it = fades_.erase(it);
        } else {
            (it++)->second.seen = false;
        }
    }
}

void InterfacePass::AddImage(const Image& image, const Rect& rect, bool clipped, const Rect& clip,
                             GpuResources& resources) {
    Quad quad;
    quad.rect = rect;
    quad.color = ColorOf(image);
    const std::string& sprite = image.DrawSprite();
    // Without a sprite the white pixel lets the plain colour through.
    quad.texture = sprite.empty() ? white_ : resources.TextureNamed(sprite);
    const Vector2 pictureSize = sprite.empty() ? Vector2{1, 1} : resources.TextureSize(sprite);
    // Fits the picture inside the rectangle and centres it. A picture of 200 x 100 in a box of 100
    // x 100 has ratio 2 against 1, so the height becomes 50 and y moves up by 25.
    if (image.preserveAspect && !sprite.empty() && pictureSize.y > 0 && rect.height > 0) {
        const float picture = pictureSize.x / pictureSize.y, box = rect.width / rect.height;
        if (picture > box) {
            quad.rect.height = rect.width / picture;
            quad.rect.y += (rect.height - quad.rect.height) * 0.5f;
        } else {
            quad.rect.width = rect.height * picture;
            quad.rect.x += (rect.width - quad.rect.width) * 0.5f;
        }
    }
    // The uvs count repeats: a picture 64 wide across 256 pixels runs to u = 4. The repeats only
    // show when the texture's wrap mode is repeat.
    if (image.type == Image::Type::Tiled && !sprite.empty())
        quad.uvMax = {quad.rect.width / pictureSize.x, quad.rect.height / pictureSize.y};
    if (image.type == Image::Type::Filled) {
        const float amount = Mathf::Clamp01(image.fillAmount);
        if (image.fillMethod == Image::FillMethod::Horizontal || image.fillMethod == Image::FillMethod::Vertical) {
            // A straight fill cuts the rectangle and its picture alike.
            const int axis = image.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
            const bool fromFar = image.fillOrigin == 1;
            // References into the quad, so the steps below change it directly. The cut is worked
            // out before size shrinks. With width 100, amount 0.25 and a fill from the far end,
            // the cut is 75: x moves by 75, the width becomes 25 and u starts at 0.75.
            float& start = axis == 0 ? quad.rect.x : quad.rect.y;
            float& size = axis == 0 ? quad.rect.width : quad.rect.height;
            const float cut = size * (1 - amount);
            if (fromFar) {
                start += cut;
                quad.uvMin[axis] = quad.uvMin[axis] + (quad.uvMax[axis] - quad.uvMin[axis]) * (1 - amount);
            } else {
                quad.uvMax[axis] = quad.uvMin[axis] + (quad.uvMax[axis] - quad.uvMin[axis]) * amount;
            }
            size -= cut;
        } else {
            // The numbers the fragment shader tests for; below 3 it shows the whole quad.
            const float method = image.fillMethod == Image::FillMethod::Radial90    ? 3
                                 : image.fillMethod == Image::FillMethod::Radial180 ? 4
                                                                                    : 5;
            // The origin indexes arrays of four in the shader, hence the clamp. For Radial90 with
            // origin 0, clockwise and amount 0.5, the pivot is the bottom left corner and the fill
            // turns from 90 down to 45 degrees, showing the half above the diagonal.
            quad.fill = {method, amount, static_cast<float>(std::clamp(image.fillOrigin, 0, 3)),
                         image.fillClockwise ? 1.0f : 0.0f};
        }
    }
    Add(quad, clipped, clip);
}

void InterfacePass::AddText(const Text& text, const Rect& rect, float pixelsPerUnit, bool clipped, const Rect& clip) {
    const int alignment = static_cast<int>(text.alignment);
    // The alignment counts through a 3 x 3 grid row by row from the top left, so 5 is column 2,
    // row 1: right and middle. This rests on the order of the enum's values.
    const int column = alignment % 3, row = alignment / 3;
    TextCache::Look look;
    // Letters are rendered at their size on screen, so the picture is drawn unscaled: size 14 at
    // 1.5 pixels per unit gives 21. The size never falls below 1.
    look.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    look.style = static_cast<int>(text.fontStyle);
    look.wrapWidth = rect.width >= 1 ? static_cast<int>(std::ceil(rect.width)) : 0;
    look.align = column;
    look.lineSpacing = text.lineSpacing;
    look.font = text.font;
    // The component's address tells the cache whose picture this is.
    const TextCache::Picture* picture = text_.Render(&text, text.text, look);
    if (!picture) return;
    const auto w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
    Quad quad;
    // Text larger than its rectangle spills over by its alignment: 140 pixels centred in 100 start
    // 20 to the left. Row 0 is the top, which is the larger y.
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    const float y = row == 0 ? rect.y + rect.height - h : row == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    // Whole pixels keep the letters sharp.
    quad.rect = {std::round(x), std::round(y), w, h};
    quad.uvMin = {0, 1};  // the picture's rows run from the top
    quad.uvMax = {1, 0};
    quad.color = ColorOf(text);
    quad.texture = picture->texture;
    Add(quad, clipped, clip);
}

// Draws an object before its children, so children lie over their parents and later siblings over
// earlier ones. The clip is passed by value, so narrowing it reaches the children but not the
// siblings. An inactive object ends its whole branch.
void InterfacePass::Visit(GameObject& object, const Canvas& canvas, bool clipped, Rect clip,
                          GpuResources& resources) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rectTransform = object.GetComponent<RectTransform>();
    // An object without a RectTransform draws nothing itself, but its children are still visited.
    Rect rect{};
    if (rectTransform) rect = rectTransform->ScreenRect();
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        // The canvas being drawn is left out of this test, since its visit starts at its own
        // object and would otherwise end right there.
        if (&component.Type() == &TypeRegistry::TypeOf<Canvas>() && &component != &canvas && component.enabled() &&
            static_cast<const Canvas&>(component).overrideSorting)
            return;  // drawn in its own place among the canvases
        if (!rectTransform || !component.enabled()) continue;
        if (&component.Type() == &TypeRegistry::TypeOf<Image>())
            AddImage(static_cast<const Image&>(component), rect, clipped, clip, resources);
        else if (&component.Type() == &TypeRegistry::TypeOf<Text>())
            AddText(static_cast<const Text&>(component), rect, rectTransform->PixelsPerUnit(), clipped, clip);
        else if (&component.Type() == &TypeRegistry::TypeOf<ScrollRect>()) {
            const auto& scroll = static_cast<const ScrollRect&>(component);
            // Without a viewport of its own the scroll rectangle clips to itself. The object is
            // noted before the children are visited, so a viewport further down is known when its
            // turn comes.
            const RectTransform* view = scroll.viewport.Get() ? scroll.viewport.Get() : rectTransform;
            viewports_.push_back(&view->gameObject());
        }
    }
    // Comes after the object's own components, so a viewport's background keeps the outer clip and
    // only its children are narrowed. Nested viewports clip to the overlap of both.
    if (rectTransform && std::find(viewports_.begin(), viewports_.end(), &object) != viewports_.end()) {
        clip = clipped ? Intersect(clip, rect) : rect;
        clipped = true;
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), canvas, clipped, clip, resources);
}

void InterfacePass::AddHelp(std::string_view helpText) {
    TextCache::Look look;
    look.pixelSize = static_cast<int>(helpPixelSize);
    // The pass's own address serves as the key, which no Text component can share.
    const TextCache::Picture* picture = text_.Render(this, helpText, look);
    if (!picture) return;
    const float margin = 16;
    const auto w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
    const float x = std::round((static_cast<float>(Screen::width()) - w) * 0.5f);
    const float y = std::round((static_cast<float>(Screen::height()) - h) * 0.5f);
    // The panel is added before the words so that it lies behind them. Its margin is on both
    // sides: words 300 wide get a panel of 332.
    Quad panel;
    panel.rect = {x - margin, y - margin, w + 2 * margin, h + 2 * margin};
    panel.color = {0, 0, 0, 0.72f};
    panel.texture = white_;
    Add(panel, false, {});
    Quad words;
    words.rect = {x, y, w, h};
    // Flipped in v like the pictures in AddText.
    words.uvMin = {0, 1};
    words.uvMax = {1, 0};
    words.color = {1, 1, 1, 1};
    words.texture = picture->texture;
    Add(words, false, {});
}

void InterfacePass::Flush(DrawCounters& counters) {
    if (commands_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) capacity_ = std::max<std::size_t>(bytes * 2, 16384);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const auto& [program, screen, texture] : {std::tuple{&plainProgram_, plainScreen_, plainTexture_},
                                                   std::tuple{&radialProgram_, radialScreen_, radialTexture_}}) {
        program->Use();
        glUniform2f(screen, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        glUniform1i(texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool radialInUse = true;  // the radial program was made current last
    for (const Command& command : commands_) {
        if (command.radial != radialInUse) {
            (command.radial ? radialProgram_ : plainProgram_).Use();
            radialInUse = command.radial;
        }
        if (command.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(command.clip.x)), static_cast<GLint>(std::floor(command.clip.y)),
                      static_cast<GLsizei>(std::ceil(command.clip.width)),
                      static_cast<GLsizei>(std::ceil(command.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, command.texture);
        glDrawArrays(GL_TRIANGLES, command.first, command.count);
        counters.Add(command.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void InterfacePass::Draw(const SceneContents& contents, std::string_view helpText, GpuResources& resources,
                         DrawCounters& counters) {
    vertices_.clear();
    commands_.clear();
    // Set before the visits, because AddImage and AddHelp use it.
    white_ = resources.white();
    // The order of the list decides which canvas lies on top.
    for (const Canvas* canvas : contents.canvases) {
        viewports_.clear();
        Visit(canvas->gameObject(), *canvas, false, {}, resources);
    }
    if (!helpText.empty()) AddHelp(helpText);
    Flush(counters);
    // The commands name textures from the text cache, so they are drawn before it is swept.
    text_.Sweep();
    SweepFades();
}

} // namespace Platform::detail

#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/UI/ScreenElement.h"
#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"
#include "Platform/Window/detail/TextCache.h"

namespace Platform {
class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;
}

namespace Platform::detail {

class SceneContents;

/// The interface over the view: every canvas in its sorting order, inside each its elements in
/// hierarchy order (parents under children, later siblings on top); images with their colour,
/// opacity and fill, texts through the text cache, the contents of scroll views clipped to their
/// viewports. Everything goes into one vertex stream drawn in as few calls as the pictures allow.
class InterfacePass {
public:
    using Rect = ScreenElement::Rect;

    InterfacePass() = default;
    ~InterfacePass();
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;

    bool Build(std::string& error);
    /// Gathers the canvases' elements and, when given, a panel of help lines over everything; draws them.
    void Draw(const SceneContents& contents, std::string_view helpText, GpuResources& resources, DrawCounters& counters);

private:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        Color color;
        Vector2 local;  // 0..1 across the element's rectangle, for the radial fill
        Vector4 fill;   // method (0 none, 3 Radial90, 4 Radial180, 5 Radial360), amount, origin, clockwise
    };
    struct Command {
        GLuint texture;
        bool radial;  // has radial fills: drawn by the program that works them out
        bool clipped;
        Rect clip;
        GLsizei first;
        GLsizei count;
    };
    struct Quad {
        Rect rect;
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        Color color;
        Vector4 fill{0, 0, 0, 0};
        GLuint texture = 0;
    };

    void Visit(GameObject& object, const Canvas& canvas, bool clipped, Rect clip, GpuResources& resources);
    void AddImage(const Image& image, const Rect& rect, bool clipped, const Rect& clip, GpuResources& resources);
    void AddText(const Text& text, const Rect& rect, float pixelsPerUnit, bool clipped, const Rect& clip);
    void AddHelp(std::string_view helpText);
    void Add(const Quad& quad, bool clipped, const Rect& clip);
    void Flush(DrawCounters& counters);
    /// The graphic's draw colour, with the tint of its button or slider blending into a new
    /// state's over the colours' fadeDuration of real time.
    Color ColorOf(const Graphic& graphic);
    /// Forgets the fades of graphics not drawn this frame.
    void SweepFades();

    struct Fade {
        Color from, to, shown;
        float elapsed = 0;
        bool seen = false;
    };
    std::unordered_map<const Graphic*, Fade> fades_;

    /// Plain elements, and those with a radial fill (whose angles a software renderer would
    /// otherwise work out for every pixel of the interface).
    GlProgram plainProgram_, radialProgram_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    GLint plainScreen_ = -1, plainTexture_ = -1, radialScreen_ = -1, radialTexture_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    /// Objects whose children a scroll view clips to the object's rectangle.
    std::vector<const GameObject*> viewports_;
    TextCache text_;
    GLuint white_ = 0;
};

} // namespace Platform::detail

#include "Platform/UI/RectTransform.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Canvas.h"

namespace Platform {

SNIPER_COMPONENT(RectTransform);

namespace {
/// The root canvas on the object, if it carries one.
const Canvas* RootCanvasOn(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->enabled() && canvas->isRootCanvas() ? canvas : nullptr;
}

const RectTransform* RectOn(const GameObject& object) { return object.GetComponent<RectTransform>(); }

Vector2 Min(const ScreenElement::Rect& r) { return {r.x, r.y}; }
Vector2 Size(const ScreenElement::Rect& r) { return {r.width, r.height}; }
} // namespace

void RectTransform::Bind(Binder& binder) {
    binder("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition)(
        "sizeDelta", sizeDelta);
}

RectTransform::Frame RectTransform::CanvasFrame(const Canvas& canvas) {
    const Vector2 size = canvas.size();
    return {{0, 0, size.x, size.y}, {}};
}

RectTransform::Frame RectTransform::ParentFrame() const {
    for (const GameObject* at = gameObject().ParentObject(); at; at = at->ParentObject()) {
        if (const Canvas* canvas = RootCanvasOn(*at)) return CanvasFrame(*canvas);
        if (const RectTransform* parent = RectOn(*at)) return parent->OwnFrame();
        // An object without a rectangle passes its parent's on.
    }
    // Outside any canvas the screen is the parent, one unit to the pixel.
    return {{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {}};
}

RectTransform::Frame RectTransform::OwnFrame() const {
    // A root canvas's rectangle is the canvas itself, whatever its own settings say.
    if (const Canvas* canvas = RootCanvasOn(gameObject())) return CanvasFrame(*canvas);
    return FrameWithin(ParentFrame());
}

RectTransform::Frame RectTransform::FrameWithin(const Frame& parent) const {
    const Vector2 parentMin = Min(parent.rect), parentSize = Size(parent.rect);
    const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const Vector2 anchorReference = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    const Vector2 pivotPosition = anchorReference + anchoredPosition;
    const Vector3& scale = transform().localScale();

    Frame own;
    own.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    own.space.origin = parent.space.origin + parent.space.scale * pivotPosition;
    own.space.scale = parent.space.scale * Vector2{scale.x, scale.y};
    return own;
}

ScreenElement::Rect RectTransform::OnCanvas(const Frame& frame) {
    const Vector2 a = frame.space.origin + frame.space.scale * Min(frame.rect);
    const Vector2 b = a + frame.space.scale * Size(frame.rect);
    // A negative scale mirrors the rectangle; it still covers the same ground.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ScreenElement::Rect RectTransform::rect() const { return OwnFrame().rect; }

ScreenElement::Rect RectTransform::CanvasRect() const { return OnCanvas(OwnFrame()); }

ScreenElement::Rect RectTransform::ScreenRect() const {
    const Rect onCanvas = CanvasRect();
    const float pixels = PixelsPerUnit();
    return {onCanvas.x * pixels, onCanvas.y * pixels, onCanvas.width * pixels, onCanvas.height * pixels};
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
    const Space space = OwnFrame().space;
    const Vector2 onCanvas = screenPoint / PixelsPerUnit();
    const Vector2 scale{space.scale.x != 0 ? space.scale.x : 1.0f, space.scale.y != 0 ? space.scale.y : 1.0f};
    return (onCanvas - space.origin) / scale;
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* at = &gameObject(); at; at = at->ParentObject())
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

float RectTransform::PixelsPerUnit() const {
    const Canvas* on = canvas();
    return on ? on->PixelsPerUnit() : 1.0f;
}

void RectTransform::TranslateOnCanvas(Vector2 canvasUnits) {
    const Vector2 scale = ParentFrame().space.scale;
    if (scale.x != 0) anchoredPosition.x += canvasUnits.x / scale.x;
    if (scale.y != 0) anchoredPosition.y += canvasUnits.y / scale.y;
}

} // namespace Platform

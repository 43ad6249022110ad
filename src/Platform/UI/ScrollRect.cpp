#include "Platform/UI/ScrollRect.h"

#include <array>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/RectTransform.h"

namespace Platform {

SNIPER_COMPONENT(ScrollRect);

namespace {
/// Below this speed, in canvas units per second, a glide stops.
constexpr float stopSpeed = 1;
} // namespace

void ScrollRect::Bind(Binder& binder) {
    binder("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical)(
        "movementType", movementType)("inertia", inertia)("decelerationRate", decelerationRate)(
        "horizontalNormalizedPosition", horizontalNormalizedPosition)(
        "verticalNormalizedPosition", verticalNormalizedPosition)("onValueChanged", onValueChanged);
    binder.Operation("SetHorizontalNormalizedPosition", this, &ScrollRect::SetHorizontalNormalizedPosition)
        .Operation("SetVerticalNormalizedPosition", this, &ScrollRect::SetVerticalNormalizedPosition);
}

void ScrollRect::OnEnable() {
    dragging_ = false;
    velocity_ = {0, 0};
    PlaceContent();
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) return view;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::HiddenSize() const {
    const RectTransform* inside = content.Get();
    const RectTransform* view = View();
    if (!inside || !view) return {0, 0};
    const ScreenElement::Rect c = inside->CanvasRect(), v = view->CanvasRect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    if (horizontalNormalizedPosition == position) return;
    horizontalNormalizedPosition = position;
    PlaceContent();
    Changed();
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    if (verticalNormalizedPosition == position) return;
    verticalNormalizedPosition = position;
    PlaceContent();
    Changed();
}

bool ScrollRect::MoveBy(Vector2 canvasUnits) {
    const Vector2 hidden = HiddenSize();
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis) || hidden[axis] <= 0) continue;
        float& position = Position(axis);
        // Content dragged left (down) brings its right (top) part into view.
        float moved = position - canvasUnits[axis] / hidden[axis];
        if (movementType == MovementType::Clamped) moved = Mathf::Clamp01(moved);
        if (moved != position) changed = true;
        position = moved;
    }
    return changed;
}

void ScrollRect::PlaceContent() {
    RectTransform* inside = content.Get();
    const RectTransform* view = View();
    if (!inside || !view) return;
    const ScreenElement::Rect c = inside->CanvasRect(), v = view->CanvasRect();
    const Vector2 hidden = HiddenSize();
    Vector2 shift{0, 0};
    // Position n puts the content's lower-left corner n hidden lengths before the viewport's.
    if (Scrolls(0) && hidden.x > 0) shift.x = (v.x - horizontalNormalizedPosition * hidden.x) - c.x;
    if (Scrolls(1) && hidden.y > 0) shift.y = (v.y - verticalNormalizedPosition * hidden.y) - c.y;
    if (shift.x != 0 || shift.y != 0) inside->TranslateOnCanvas(shift);
}

void ScrollRect::Changed() {
    const std::array<Value, 2> arguments{static_cast<double>(horizontalNormalizedPosition),
                                         static_cast<double>(verticalNormalizedPosition)};
    onValueChanged.Invoke(arguments);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {0, 0};
    positionAtLastFrame_ = {horizontalNormalizedPosition, verticalNormalizedPosition};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) return;
    const RectTransform* view = View();
    const float pixels = view ? view->PixelsPerUnit() : 1.0f;
    if (!MoveBy(data.delta / pixels)) return;
    PlaceContent();
    Changed();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Glide(float seconds) {
    if (velocity_ == Vector2{0, 0} || seconds <= 0) return;
    const Vector2 hidden = HiddenSize();
    const Vector2 before{horizontalNormalizedPosition, verticalNormalizedPosition};
    // MoveBy takes content travel: the opposite of the position's change.
    MoveBy(-velocity_ * seconds * hidden);
    velocity_ *= std::pow(decelerationRate, seconds);
    for (int axis = 0; axis < 2; ++axis) {
        const bool stuck = Position(axis) == before[axis];  // at an end, or nothing to scroll
        if (stuck || std::abs(velocity_[axis] * hidden[axis]) < stopSpeed) velocity_[axis] = 0;
    }
    if (Vector2{horizontalNormalizedPosition, verticalNormalizedPosition} != before) Changed();
}

void ScrollRect::LateUpdate() {
    // Real time: the lists of the pause and menu screens scroll while the game is stopped.
    const float seconds = Time::unscaledDeltaTime();
    const Vector2 now{horizontalNormalizedPosition, verticalNormalizedPosition};
    if (dragging_ && inertia && seconds > 0) {
        // The speed of the last frames of the drag carries over into the glide.
        const Vector2 frameSpeed = (now - positionAtLastFrame_) / seconds;
        velocity_ += (frameSpeed - velocity_) * std::min(1.0f, seconds * 10);
    } else if (!dragging_ && inertia) {
        Glide(seconds);
    }
    positionAtLastFrame_ = {horizontalNormalizedPosition, verticalNormalizedPosition};
    PlaceContent();
}

} // namespace Platform

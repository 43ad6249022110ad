#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/UI/Pointer.h"

namespace Platform {

class RectTransform;

/// A scroll view: a content rectangle larger than its viewport, moved by dragging. Where it stands
/// is the normalised position on each axis: 0 shows the content's left (bottom) edge, 1 its right
/// (top) edge. The position is the scroll view's state: the view places its content from it
/// every frame, and a position written by code or scene data is kept as written, even outside
/// 0..1 (the content then shows past its end); drags keep it inside 0..1 unless the movement
/// is Unrestricted. Along an axis where the content fits in the viewport nothing moves.
class ScrollRect final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    /// The visible window; empty: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// The content keeps moving after a flick, slowing down.
    bool inertia = false;
    /// Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    float horizontalNormalizedPosition = 0;
    /// Starts at the top.
    float verticalNormalizedPosition = 1;
    /// Runs when the position changes, with the horizontal and vertical positions as arguments.
    SceneEvent onValueChanged;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);
    /// Stops a glide.
    void StopMovement() { velocity_ = {0, 0}; }
    /// Gliding speed, in normalised positions per second.
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

private:
    RectTransform* View() const;
    /// How far the content reaches beyond the viewport on each axis, in canvas units (0 when it fits).
    Vector2 HiddenSize() const;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    float& Position(int axis) { return axis == 0 ? horizontalNormalizedPosition : verticalNormalizedPosition; }
    /// Moves the position by canvas units of content travel; true when it changed.
    bool MoveBy(Vector2 canvasUnits);
    void Glide(float seconds);
    void PlaceContent();
    void Changed();

    bool dragging_ = false;
    Vector2 velocity_{0, 0};
    Vector2 positionAtLastFrame_{0, 0};
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::ScrollRect::MovementType, {"Unrestricted", Platform::ScrollRect::MovementType::Unrestricted},
                  {"Clamped", Platform::ScrollRect::MovementType::Clamped});

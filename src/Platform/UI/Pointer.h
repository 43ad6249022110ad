#pragma once
// Pointer events of the interface (touches and the mouse), delivered the way interface events
// bubble: to the first object from the element under the pointer up through its parents that has
// an enabled component handling the event. A component handles an event by also deriving from
// its handler interface:
//   class FireButton : public Component, public PointerDownHandler, public PointerUpHandler { ... };
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"

namespace Platform {

class Camera;

/// One pointer's state, handed to every handler of its events.
struct PointerEventData {
    /// Screen position now, in pixels from the bottom-left corner.
    Vector2 position{0, 0};
    /// Movement since the last event of this pointer.
    Vector2 delta{0, 0};
    /// Where the pointer went down.
    Vector2 pressPosition{0, 0};
    /// Which finger (0, 1, ...) or mouse button (-1 left, -2 right, -3 middle).
    int pointerId = 0;
    /// The element under the pointer when it went down.
    Ref<GameObject> rawPointerPress;
    /// The object that took the press (its down handler, or else its click handler).
    Ref<GameObject> pointerPress;
    /// The object that takes the drag events.
    Ref<GameObject> pointerDrag;
    /// The camera of the press: the interface's, or the main camera.
    Ref<Camera> pressEventCamera;
    bool dragging = false;
    /// A release over the pressed object clicks it, unless a drag came in between.
    bool eligibleForClick = false;
    int clickCount = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// Sends pointer events, and runs whole gestures: press, drag, release.
class PointerDispatcher {
public:
    /// The first active object from element up through its parents with an enabled component of
    /// handler type H, or nullptr.
    template <class H>
    static GameObject* FindHandler(GameObject* element);

    /// Sends the event to the enabled H components of target only. False when it has none.
    template <class H>
    static bool SendTo(GameObject* target, PointerEventData& data, void (H::*call)(PointerEventData&));

    /// Sends the event to the first object that handles it, bubbling up from element.
    /// Returns that object, or nullptr when nothing took it.
    template <class H>
    static GameObject* Send(GameObject* element, PointerEventData& data, void (H::*call)(PointerEventData&)) {
        GameObject* target = FindHandler<H>(element);
        return SendTo(target, data, call) ? target : nullptr;
    }

    /// The pointer goes down at position over element: pointer-down, and the press and drag
    /// candidates are chosen.
    static void Press(GameObject* element, Vector2 position, PointerEventData& data);
    /// The pointer moves to position. The first move begins the drag, at the position it left,
    /// so the drag events add up to the whole movement; then each move is a drag event.
    static void Move(Vector2 position, PointerEventData& data);
    /// The pointer comes up over element (nullptr: over nothing): end of drag, pointer-up to the
    /// pressed object, then a click when no drag came in between and element leads to the same
    /// click handler that took the press.
    static void Release(GameObject* element, PointerEventData& data);

private:
    using Accepts = bool (*)(Component&);
    template <class H>
    static bool IsHandler(Component& component) { return dynamic_cast<H*>(&component) != nullptr; }
    static GameObject* FindWith(GameObject* element, Accepts accepts);
    static std::vector<Component*> HandlersOn(GameObject& object, Accepts accepts);
};

template <class H>
GameObject* PointerDispatcher::FindHandler(GameObject* element) {
    return FindWith(element, &IsHandler<H>);
}

template <class H>
bool PointerDispatcher::SendTo(GameObject* target, PointerEventData& data, void (H::*call)(PointerEventData&)) {
    if (!target) return false;
    const std::vector<Component*> handlers = HandlersOn(*target, &IsHandler<H>);
    // A handler may destroy or disable the others: each is checked again just before its call.
    std::vector<Ref<Component>> alive(handlers.begin(), handlers.end());
    for (const Ref<Component>& handler : alive)
        if (Component* component = handler.Get(); component && component->isActiveAndEnabled())
            (dynamic_cast<H*>(component)->*call)(data);
    return !handlers.empty();
}

} // namespace Platform

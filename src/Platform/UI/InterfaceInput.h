#pragma once
#include <map>
#include <optional>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/RectTransform.h"

namespace Platform {

class Canvas;
class GameObject;
class Selectable;

/// Turns screen pointers (the mouse, each finger) into the pointer events of Pointer.h, sent to the
/// topmost interface element under the pointer and bubbling up from there. The window feeds it
/// between frames; tests call it directly. Positions are pixels from the bottom-left corner.
///
/// What the pointer hits: an active object with a RectTransform under an enabled canvas, whose
/// rectangle holds the point, that carries an enabled graphic catching the pointer (an Image or
/// Text with raycastTarget) or, with no graphic at all, a component taking pointer events. Canvas
/// groups that do not block raycasts let the pointer through their branch, and so does a button or
/// slider (on the object or the nearest above it) that is not interactable. Among the hits the
/// canvas with the higher sorting order wins, then the one later in the hierarchy; inside a canvas
/// what is drawn later (later siblings, children after parents) is on top.
class InterfaceInput final : public EngineSystem {
public:
    static InterfaceInput& Current();

    /// Pixels a pressed pointer must travel before it drags, so a shaky tap stays a tap.
    float dragThreshold = 10;

    /// Mouse buttons count -1, -2, -3; fingers 0, 1, ...
    void PointerDown(Vector2 position, int pointerId = -1);
    /// A pressed pointer drags; the mouse without a button pressed only hovers.
    void PointerMove(Vector2 position, int pointerId = -1);
    void PointerUp(Vector2 position, int pointerId = -1);
    /// Every pressed pointer comes up over nothing (focus lost): drags end, nothing is clicked.
    void CancelAll();

    bool IsPointerDown(int pointerId) const { return contacts_.contains(pointerId); }
    /// The event state of a pressed pointer, or nullptr.
    const PointerEventData* Pointer(int pointerId) const;

    /// The topmost element under the point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;
    /// Every element under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    /// The enabled root canvases in drawing order (the last on top).
    std::vector<Canvas*> RootCanvases() const;

    // ---- kept by the canvases ----
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    /// The mouse's hover highlights the control under it, once a frame.
    void BeginFrame() override;

private:
    struct Contact {
        PointerEventData data;
        /// Past the drag threshold: every move is passed on.
        bool travelling = false;
    };
    struct Hit {
        GameObject* object;
        int order;
        std::size_t sequence;
    };
    /// What a branch of the hierarchy inherits while hits are collected (laid out top-down, so
    /// that each rectangle is worked out once).
    struct Branch {
        int order = 0;
        bool blocksRaycasts = true;
        bool interactable = true;
        /// The nearest button or slider above does not respond.
        bool passThrough = false;
        RectTransform::Frame frame;
        float pixelsPerUnit = 1;
    };
    std::vector<Hit> Collect(Vector2 screenPoint) const;
    void CollectIn(GameObject& object, Branch branch, bool isRoot, Vector2 screenPoint, std::vector<Hit>& hits,
                   std::size_t& sequence) const;
    void Hover(Selectable* selectable);

    std::map<int, Contact> contacts_;
    std::vector<Ref<Canvas>> canvases_;
    std::optional<Vector2> mousePosition_;
    Ref<Selectable> hovered_;
};

} // namespace Platform

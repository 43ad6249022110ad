#include "Platform/InterfaceInput.h"

#include <algorithm>

#include "Platform/Canvas.h"
#include "Platform/CanvasGroup.h"
#include "Platform/Engine.h"
#include "Platform/GameObject.h"
#include "Platform/Graphic.h"
#include "Platform/RectTransform.h"
#include "Platform/SceneManager.h"
#include "Platform/Selectable.h"
#include "Platform/Transform.h"

namespace Platform {

namespace {
bool TakesPointerEvents(const Component& component) {
    return dynamic_cast<const PointerDownHandler*>(&component) || dynamic_cast<const PointerUpHandler*>(&component) ||
           dynamic_cast<const PointerClickHandler*>(&component) || dynamic_cast<const BeginDragHandler*>(&component) ||
           dynamic_cast<const DragHandler*>(&component) || dynamic_cast<const EndDragHandler*>(&component);
}

/// A graphic decides whether the object catches the pointer; without one, a pointer-event component does.
bool CatchesPointer(const GameObject& object) {
    bool hasGraphic = false, handles = false;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (graphic->raycastTarget) return true;
            hasGraphic = true;
        } else if (TakesPointerEvents(*component)) {
            handles = true;
        }
    }
    return !hasGraphic && handles;
}

/// A control that does not respond lets the pointer through: the nearest one from the object up decides.
bool PassesThrough(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->ParentObject())
        for (const auto& component : at->components())
            if (const auto* selectable = dynamic_cast<const Selectable*>(component.get());
                selectable && selectable->enabled())
                return !selectable->IsInteractable();
    return false;
}

/// Orders objects as the hierarchy is drawn: scene by scene, then sibling by sibling from the root.
std::vector<int> DrawingKey(const GameObject& object) {
    std::vector<int> key;
    for (const GameObject* at = &object; at; at = at->ParentObject()) key.push_back(at->transform().GetSiblingIndex());
    const std::vector<Scene*> scenes = SceneManager::LiveScenes();
    key.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), object.scene()) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// Skips disabled selectables but not those that are merely not interactable. A null object gives
// nullptr.
Selectable* NearestSelectable(GameObject* object) {
    for (GameObject* at = object; at; at = at->ParentObject())
        for (const auto& component : at->components())
            if (auto* selectable = dynamic_cast<Selectable*>(component.get()); selectable && selectable->enabled())
                return selectable;
    return nullptr;
}
} // namespace

InterfaceInput& InterfaceInput::Current() { return Engine::Current().System<InterfaceInput>(); }

// ---- canvases ----

void InterfaceInput::AddCanvas(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice.
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void InterfaceInput::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas no longer exists are dropped on the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& kept) { return !kept || kept.Get() == &canvas; });
}

std::vector<Canvas*> InterfaceInput::RootCanvases() const {
    // Holds each key beside its canvas, so the ancestors are walked once per canvas and not in
    // every comparison of the sort.
    struct Placed {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Placed> roots;
    for (const Ref<Canvas>& kept : canvases_)
        if (Canvas* canvas = kept.Get(); canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            roots.push_back({canvas, DrawingKey(canvas->gameObject())});
    std::stable_sort(roots.begin(), roots.end(), [](const Placed& a, const Placed& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> ordered;
    ordered.reserve(roots.size());
    for (const Placed& placed : roots) ordered.push_back(placed.canvas);
    return ordered;
}

// ---- raycast ----

void InterfaceInput::CollectIn(GameObject& object, Branch branch, Vector2 screenPoint, std::vector<Hit>& hits,
                               std::size_t& sequence) const {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting)
        branch.order = nested->sortingOrder;
    for (const auto& component : object.components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->enabled())
            branch.blocksRaycasts = group->blocksRaycasts && (branch.blocksRaycasts || group->ignoreParentGroups);

    ++sequence;  // drawing order: a parent before its children, siblings in turn
    if (branch.blocksRaycasts) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (rect && rect->enabled() && CatchesPointer(object) && rect->ContainsScreenPoint(screenPoint) &&
            !PassesThrough(object))
            hits.push_back({&object, branch.order, sequence});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectIn(*object.ChildAt(i), branch, screenPoint, hits, sequence);
}

std::vector<InterfaceInput::Hit> InterfaceInput::Collect(Vector2 screenPoint) const {
    std::vector<Hit> hits;
    std::size_t sequence = 0;
    for (Canvas* canvas : RootCanvases()) {
        Branch branch;
        branch.order = canvas->sortingOrder;
        CollectIn(canvas->gameObject(), branch, screenPoint, hits, sequence);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.sequence > b.sequence;
    });
    return hits;
}

GameObject* InterfaceInput::Raycast(Vector2 screenPoint) const {
    const std::vector<Hit> hits = Collect(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

std::vector<GameObject*> InterfaceInput::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> objects;
    for (const Hit& hit : Collect(screenPoint)) objects.push_back(hit.object);
    return objects;
}

// ---- pointers ----

const PointerEventData* InterfaceInput::Pointer(int pointerId) const {
    // The result points into contacts_, so it must not be kept past the end of the press.
    auto it = contacts_.find(pointerId);
    return it == contacts_.end() ? nullptr : &it->second.data;
}

void InterfaceInput::PointerDown(Vector2 position, int pointerId) {
    if (pointerId < 0) mousePosition_ = position;
    // A press without its release (a lost event) ends the old gesture first, clicking nothing.
    if (auto old = contacts_.extract(pointerId)) PointerDispatcher::Release(nullptr, old.mapped().data);
    // Handlers run on a contact of our own: they may press or cancel pointers meanwhile.
    Contact contact;
    contact.data.pointerId = pointerId;
    // The raycast comes after the old gesture's release, so it sees whatever those handlers
    // changed.
    PointerDispatcher::Press(Raycast(position), position, contact.data);
    contacts_[pointerId] = std::move(contact);
}

void InterfaceInput::PointerMove(Vector2 position, int pointerId) {
    if (pointerId < 0) mousePosition_ = position;
    auto it = contacts_.find(pointerId);
    if (it == contacts_.end()) return;
    if (!it->second.travelling) {
        // Measured from the press point, not from the last move. With a threshold of 10, an offset
        // of (6, 6) is about 8.5 and is ignored; (8, 6) is exactly 10 and starts the travel, which
        // then lasts until release.
        if (glm::length(position - it->second.data.pressPosition) < dragThreshold) return;
        it->second.travelling = true;
    }
    // Taking the node out keeps its data alive should a handler clear contacts_.
    auto held = contacts_.extract(it);
    PointerDispatcher::Move(position, held.mapped().data);
    contacts_.insert(std::move(held));  // unless a handler pressed this pointer anew
}

void InterfaceInput::PointerUp(Vector2 position, int pointerId) {
    if (pointerId < 0) mousePosition_ = position;
    auto it = contacts_.find(pointerId);
    if (it == contacts_.end()) return;
    // The release point may be a move the drag has not seen yet.
    if (it->second.travelling && position != it->second.data.position) PointerDispatcher::Move(position, it->second.data);
    // The contact leaves the map before the release, so handlers already see the pointer as up and
    // may press the same id again.
    Contact contact = std::move(it->second);
    contacts_.erase(it);
    PointerDispatcher::Release(Raycast(position), contact.data);
}

void InterfaceInput::CancelAll() {
    // The loop owns its contacts, so a handler that presses a pointer adds to contacts_ without
    // disturbing the walk.
    std::map<int, Contact> pressed = std::move(contacts_);
    contacts_.clear();
    for (auto& [id, contact] : pressed) PointerDispatcher::Release(nullptr, contact.data);
}

// ---- hover ----

void InterfaceInput::Hover(Selectable* selectable) {
    // A highlighted control that has since been destroyed reads as null here, so it gets no
    // further call.
    if (hovered_.Get() == selectable) return;
    if (Selectable* old = hovered_.Get()) old->SetHighlighted(false);
    hovered_ = selectable;
    if (selectable) selectable->SetHighlighted(true);
}

void InterfaceInput::BeginFrame() {
    // Empty until a mouse event arrives, so touch alone never hovers. Repeating the raycast each
    // frame also catches controls that move under a resting mouse.
    if (!mousePosition_) return;
    Hover(NearestSelectable(Raycast(*mousePosition_)));
}

} // namespace Platform

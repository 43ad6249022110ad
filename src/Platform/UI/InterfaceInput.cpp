#include "Platform/UI/InterfaceInput.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Selectable.h"

namespace Platform {

namespace {
bool TakesPointerEvents(const Component& component) {
    return dynamic_cast<const PointerDownHandler*>(&component) || dynamic_cast<const PointerUpHandler*>(&component) ||
           dynamic_cast<const PointerClickHandler*>(&component) || dynamic_cast<const BeginDragHandler*>(&component) ||
           dynamic_cast<const DragHandler*>(&component) || dynamic_cast<const EndDragHandler*>(&component);
}

/// What a component is to the raycast.
enum Kind : std::uint8_t {
    Rect = 1,
    GraphicKind = 2,
    CanvasKind = 4,
    Group = 8,
    SelectableKind = 16,
    Handler = 32,
};

/// Worked out once per component class: a raycast looks at every component under the canvases.
std::uint8_t KindOf(const Component& component) {
    static std::unordered_map<const ComponentType*, std::uint8_t> kinds;
    const ComponentType* type = &component.Type();
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    std::uint8_t kind = 0;
    if (dynamic_cast<const RectTransform*>(&component)) kind |= Rect;
    if (dynamic_cast<const Graphic*>(&component)) kind |= GraphicKind;
    if (dynamic_cast<const Canvas*>(&component)) kind |= CanvasKind;
    if (dynamic_cast<const CanvasGroup*>(&component)) kind |= Group;
    if (dynamic_cast<const Selectable*>(&component)) kind |= SelectableKind;
    if (TakesPointerEvents(component)) kind |= Handler;
    kinds.emplace(type, kind);
    return kind;
}

/// Orders objects as the hierarchy is drawn: scene by scene, then sibling by sibling from the root.
std::vector<int> DrawingKey(const GameObject& object) {
    std::vector<int> key;
    for (const GameObject* at = &object; at; at = at->ParentObject()) key.push_back(at->transform().GetSiblingIndex());
    const SceneManager::SceneList scenes = SceneManager::LiveScenes();
    key.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), object.scene()) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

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
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void InterfaceInput::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& kept) { return !kept || kept.Get() == &canvas; });
}

std::vector<Canvas*> InterfaceInput::RootCanvases() const {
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

void InterfaceInput::CollectIn(GameObject& object, Branch branch, bool isRoot, Vector2 screenPoint,
                               std::vector<Hit>& hits, std::size_t& sequence) const {
    if (!object.activeInHierarchy()) return;
    // One look at the components says what the object is.
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    const Selectable* selectable = nullptr;
    bool hasGraphic = false, graphicCatches = false, handles = false;
    bool groupsAllow = true, groupsBlock = true, ignoresParents = false, hasGroup = false;
    const auto& components = object.components();
    for (std::size_t i = 1; i < components.size(); ++i) {  // the first is the Transform
        const Component* component = components[i].get();
        const std::uint8_t kind = KindOf(*component);
        if (kind & Rect) rect = static_cast<const RectTransform*>(component);
        if (kind == 0 || kind == Rect || !component->enabled()) continue;
        if (kind & GraphicKind) {
            hasGraphic = true;
            graphicCatches = graphicCatches || static_cast<const Graphic*>(component)->raycastTarget;
        }
        if ((kind & CanvasKind) && !canvas) canvas = static_cast<const Canvas*>(component);
        if (kind & Group) {
            const auto* group = static_cast<const CanvasGroup*>(component);
            hasGroup = true;
            groupsAllow = groupsAllow && group->interactable;
            groupsBlock = groupsBlock && group->blocksRaycasts;
            ignoresParents = ignoresParents || group->ignoreParentGroups;
        }
        if ((kind & SelectableKind) && !selectable) selectable = static_cast<const Selectable*>(component);
        handles = handles || (kind & Handler);
    }
    if (hasGroup) {
        branch.interactable = groupsAllow && (ignoresParents || branch.interactable);
        branch.blocksRaycasts = groupsBlock && (ignoresParents || branch.blocksRaycasts);
    }
    if (canvas && canvas->overrideSorting) branch.order = canvas->sortingOrder;
    if (selectable) branch.passThrough = !(selectable->interactable && branch.interactable);
    // The root canvas's own rectangle is the canvas; objects without a rectangle pass theirs on.
    if (rect && !isRoot) branch.frame = rect->FrameWithin(branch.frame);

    ++sequence;  // drawing order: a parent before its children, siblings in turn
    const bool catches = graphicCatches || (!hasGraphic && handles);
    if (rect && rect->enabled() && catches && branch.blocksRaycasts && !branch.passThrough) {
        const ScreenElement::Rect r = RectTransform::OnCanvas(branch.frame);
        const float p = branch.pixelsPerUnit;
        if (ScreenElement::Rect{r.x * p, r.y * p, r.width * p, r.height * p}.Contains(screenPoint))
            hits.push_back({&object, branch.order, sequence});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CollectIn(*object.ChildAt(i), branch, false, screenPoint, hits, sequence);
}

std::vector<InterfaceInput::Hit> InterfaceInput::Collect(Vector2 screenPoint) const {
    std::vector<Hit> hits;
    std::size_t sequence = 0;
    for (Canvas* canvas : RootCanvases()) {
        Branch branch;
        branch.order = canvas->sortingOrder;
        branch.frame = RectTransform::CanvasFrame(*canvas);
        branch.pixelsPerUnit = canvas->PixelsPerUnit();
        CollectIn(canvas->gameObject(), branch, true, screenPoint, hits, sequence);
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
    PointerDispatcher::Press(Raycast(position), position, contact.data);
    contacts_[pointerId] = std::move(contact);
}

void InterfaceInput::PointerMove(Vector2 position, int pointerId) {
    if (pointerId < 0) mousePosition_ = position;
    auto it = contacts_.find(pointerId);
    if (it == contacts_.end()) return;
    if (!it->second.travelling) {
        if (glm::length(position - it->second.data.pressPosition) < dragThreshold) return;
        it->second.travelling = true;
    }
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
    Contact contact = std::move(it->second);
    contacts_.erase(it);
    PointerDispatcher::Release(Raycast(position), contact.data);
}

void InterfaceInput::CancelAll() {
    std::map<int, Contact> pressed = std::move(contacts_);
    contacts_.clear();
    for (auto& [id, contact] : pressed) PointerDispatcher::Release(nullptr, contact.data);
}

// ---- hover ----

void InterfaceInput::Hover(Selectable* selectable) {
    if (hovered_.Get() == selectable) return;
    if (Selectable* old = hovered_.Get()) old->SetHighlighted(false);
    hovered_ = selectable;
    if (selectable) selectable->SetHighlighted(true);
}

void InterfaceInput::BeginFrame() {
    if (!mousePosition_) return;
    Hover(NearestSelectable(Raycast(*mousePosition_)));
}

} // namespace Platform

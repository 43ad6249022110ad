#include "Platform/Core/Lifecycle.h"

#include <algorithm>

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/RoutineRunner.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace Platform {
namespace {
constexpr std::size_t prefetchDistance = 8;

bool ShouldBeActive(const GameObject& object) {
    if (!object.activeSelf()) return false;
    if (const GameObject* parent = object.ParentObject()) return parent->activeInHierarchy();
    return object.scene() && object.scene()->live();
}

/// Sets active-in-hierarchy over the subtree and lists the objects that changed, parents first.
void Propagate(GameObject& object, bool active, std::vector<ObjectId>& changed, bool (*get)(GameObject&),
               void (*set)(GameObject&, bool)) {
    const bool now = active && object.activeSelf();
    if (get(object) == now) return;
    set(object, now);
    changed.push_back(object.Id());
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Propagate(*object.ChildAt(i), now, changed, get, set);
}
} // namespace

Lifecycle& Lifecycle::Current() { return Engine::Current().lifecycle; }

void Lifecycle::RefreshActivation(GameObject& object) {
    const bool shouldBe = ShouldBeActive(object);
    if (shouldBe == object.activeInHierarchy_) return;
    std::vector<ObjectId> changed;
    const bool parentActive = object.ParentObject() ? object.ParentObject()->activeInHierarchy()
                                                    : object.scene() && object.scene()->live();
    Propagate(object, parentActive, changed, [](GameObject& o) { return o.activeInHierarchy_; },
              [](GameObject& o, bool v) { o.activeInHierarchy_ = v; });
    for (ObjectId id : changed) {
        auto* changedObject = static_cast<GameObject*>(Object::Resolve(id));
        if (!changedObject) continue;
        if (shouldBe) Activate(*changedObject);
        else Deactivate(*changedObject);
    }
}

void Lifecycle::Activate(GameObject& object) {
    // Components added by these calls get their own calls when added; walk the ones there now.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        Component& component = *object.components_[i];
        if (component.destroyQueued_) continue;
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        if (i < object.components_.size() && object.components_[i].get() == &component) CallEnable(component);
    }
}

void Lifecycle::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        RoutineRunner::Current().StopAll(component);
        CallDisable(component);
    }
}

void Lifecycle::CallEnable(Component& component) {
    if (component.onEnableCalled_ || !component.enabled_ || !component.awoken_ || component.destroying_) return;
    if (!component.gameObject_->activeInHierarchy_) return;
    component.onEnableCalled_ = true;
    Lifecycle& lifecycle = Current();
    lifecycle.List(component);
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        lifecycle.pendingStarts_.push_back(component.Id());
    }
    component.OnEnable();
}

void Lifecycle::CallDisable(Component& component) {
    if (!component.onEnableCalled_) return;
    component.onEnableCalled_ = false;
    Current().Unlist(component);
    component.OnDisable();
}

void Lifecycle::ComponentAdded(Component& component) {
    GameObject& object = *component.gameObject_;
    if (!object.activeInHierarchy_) return;
    component.awoken_ = true;
    component.Awake();
    CallEnable(component);
}

void Lifecycle::ComponentEnabledChanged(Component& component) {
    if (component.enabled_) CallEnable(component);
    else CallDisable(component);
}

// ---- call lists ----

void Lifecycle::List(Component& component) {
    const auto calls = component.type_->calls;
    if (calls & ComponentType::Update) Add(update_, component.updateSlot_, component);
    if (calls & ComponentType::LateUpdate) Add(late_, component.lateUpdateSlot_, component);
    if (calls & ComponentType::FixedUpdate) Add(fixed_, component.fixedUpdateSlot_, component);
}

void Lifecycle::Unlist(Component& component) {
    Remove(update_, component.updateSlot_, Which::Update);
    Remove(late_, component.lateUpdateSlot_, Which::Late);
    Remove(fixed_, component.fixedUpdateSlot_, Which::Fixed);
}

void Lifecycle::Add(CallList& list, int& slot, Component& component) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.items.size());
    list.items.push_back(&component);
}

void Lifecycle::Remove(CallList& list, int& slot, Which which) {
    if (slot < 0) return;
    list.items[slot] = nullptr;
    slot = -1;
    ++list.holes;
    // A list that is not walked (physics steps while paused) is compacted here once mostly holes.
    if (list.holes > 64 && list.holes * 2 > list.items.size()) Compact(list, which);
}

void Lifecycle::Compact(CallList& list, Which which) {
    if (list.holes == 0 || list.iterating > 0) return;
    std::size_t kept = 0;
    for (Component* component : list.items) {
        if (!component) continue;
        int& slot = which == Which::Update ? component->updateSlot_
                    : which == Which::Late ? component->lateUpdateSlot_
                                           : component->fixedUpdateSlot_;
        slot = static_cast<int>(kept);
        list.items[kept++] = component;
    }
    list.items.resize(kept);
    list.holes = 0;
}

template <class Call>
void Lifecycle::Run(CallList& list, Which which, Call call) {
    ++list.iterating;
    // Components listed during the walk get their first call next frame.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Components lie apart in memory: ask for one a few places ahead while calling this one.
        if (i + prefetchDistance < count) __builtin_prefetch(list.items[i + prefetchDistance]);
        Component* component = list.items[i];
        if (component && component->started_) call(*component);
    }
    --list.iterating;
    Compact(list, which);
}

void Lifecycle::RunPendingStarts() {
    // Starts that enable further components are followed in the same pass.
    for (int round = 0; round < 100 && !pendingStarts_.empty(); ++round) {
        std::vector<ObjectId> batch;
        batch.swap(startBatch_);  // both lists keep their room from frame to frame
        batch.clear();
        batch.swap(pendingStarts_);
        for (ObjectId id : batch) {
            auto* component = static_cast<Component*>(Object::Resolve(id));
            if (!component || !component->startQueued_) continue;
            component->startQueued_ = false;
            if (!component->onEnableCalled_ || component->started_) continue;
            component->started_ = true;
            component->Start();
        }
        startBatch_.swap(batch);
    }
}

void Lifecycle::CallFixedUpdate() { Run(fixed_, Which::Fixed, [](Component& c) { c.FixedUpdate(); }); }
void Lifecycle::CallUpdate() { Run(update_, Which::Update, [](Component& c) { c.Update(); }); }
void Lifecycle::CallLateUpdate() { Run(late_, Which::Late, [](Component& c) { c.LateUpdate(); }); }

// ---- destruction ----

void Lifecycle::Destroy(Object* object, double delay) {
    if (!object || dynamic_cast<Transform*>(object)) return;  // a transform goes with its object
    Current().pendingDestroy_.push_back({object->Id(), Time::time() + std::max(0.0, delay)});
}

void Lifecycle::FlushDestroyed(double gameTime) {
    // Destroy calls may queue more destruction; that is done in the same flush.
    for (int round = 0; round < 100 && !pendingDestroy_.empty(); ++round) {
        std::vector<ObjectId> due;
        std::erase_if(pendingDestroy_, [&](const PendingDestroy& pending) {
            if (pending.due > gameTime + 1e-9) return false;
            due.push_back(pending.id);
            return true;
        });
        if (due.empty()) return;
        for (ObjectId id : due) {
            Object* object = Object::Resolve(id);
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) DestroyImmediate(*gameObject);
            else if (auto* component = dynamic_cast<Component*>(object)) DestroyImmediate(*component);
        }
    }
}

void Lifecycle::DestroyImmediate(Component& component) {
    if (component.destroying_ || dynamic_cast<Transform*>(&component)) return;
    component.destroying_ = true;
    RoutineRunner::Current().StopAll(component);
    CallDisable(component);
    component.destroyQueued_ = true;
    if (component.awoken_) component.OnDestroy();
    auto& list = component.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

namespace {
/// Calls f on every component of the objects, including components added by earlier calls of f.
template <class F>
void ForEachComponent(const std::vector<GameObject*>& objects, F f) {
    for (GameObject* object : objects)
        for (std::size_t i = 0; i < object->components().size(); ++i) f(*object->components()[i]);
}
} // namespace

void Lifecycle::DestroyImmediate(GameObject& object) {
    std::vector<GameObject*> subtree;
    object.ForEachInHierarchy([&](GameObject& o) { subtree.push_back(&o); return true; });
    // Inactive before the calls, as when deactivated: what they start (routines, enabled
    // components, components' Awake) cannot outlive the objects.
    for (GameObject* o : subtree) o->activeInHierarchy_ = false;
    ForEachComponent(subtree, [](Component& component) {
        component.destroying_ = true;
        RoutineRunner::Current().StopAll(component);
        CallDisable(component);
    });
    ForEachComponent(subtree, [](Component& component) {
        if (component.destroyQueued_) return;
        component.destroyQueued_ = true;
        if (component.awoken_) component.OnDestroy();
    });
    // Detach the top object, then free children before their parents.
    if (Transform* parent = object.transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), object.transform_));
        object.transform_->parent_ = nullptr;
    } else if (object.scene_) {
        object.scene_->RemoveRoot(object);
    }
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(subtree.size());
    for (GameObject* o : subtree)
        if (o->scene_) owned.push_back(o->scene_->Release(*o));
    while (!owned.empty()) owned.pop_back();
}

void Lifecycle::Clear() {
    pendingStarts_.clear();
    pendingDestroy_.clear();
}

} // namespace Platform

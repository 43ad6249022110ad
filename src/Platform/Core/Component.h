#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

class GameObject;
class Transform;
namespace detail {
struct RoutineEntry;
}
class Collider;
struct Collision;

/// A piece of behaviour on a game object. The engine calls, in this order over its life:
/// Awake (once, when its object is first active), OnEnable (each time it becomes enabled and active),
/// Start (once, before its first per-frame call), then Update / LateUpdate / FixedUpdate while
/// enabled and active, the contact calls, OnDisable, and OnDestroy (if it was awake).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    const ComponentType& Type() const { return *type_; }
    std::string_view TypeName() const { return type_->name; }

    /// Names the fields and operations that scene data and scripts reach.
    virtual void Bind(Binder&) {}
    /// Called by the scene loader once a file has set the fields: a value the data must not give
    /// (a negative count, a file that does not exist) as "field: why", which stops the load with the
    /// file and the object path; empty when the data is fine.
    virtual std::string CheckData() const { return {}; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // ---- routines and delayed calls (all end when the object is deactivated or destroyed) ----
    /// Starts a routine, running it at once up to its first wait; name lets StopRoutine find it.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine of this component started under the name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRunning(std::string_view name) const;
    /// Calls action after delay seconds of game time.
    void Invoke(std::string_view name, double delay, std::function<void()> action);
    /// Calls action after delay, then every rate seconds of game time.
    void InvokeRepeating(std::string_view name, double delay, double rate, std::function<void()> action);
    void CancelInvoke(std::string_view name) { StopRoutine(name); }
    bool IsInvoking(std::string_view name) const { return IsRunning(name); }

    // ---- lookups on the object ----
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class RoutineRunner;
    friend class Instantiator;
    friend class SceneBuilder;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;      // its disable and destroy calls are under way: it starts nothing new
    int updateSlot_ = -1, lateUpdateSlot_ = -1, fixedUpdateSlot_ = -1;
    detail::RoutineEntry* firstRoutine_ = nullptr;  // its running routines, newest first
};

} // namespace Platform

#include "Platform/Core/GameObject.h"

namespace Platform {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
} // namespace Platform

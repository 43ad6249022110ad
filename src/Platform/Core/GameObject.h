#pragma once
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

class Component;
class Transform;
class Scene;

/// A scene object: name, tag, layer, active flag, a transform and components.
/// It is active in the hierarchy when it and all its parents are active and its scene is live.
class GameObject final : public Object {
public:
    /// Makes an object in the active scene, or under parent (in the parent's scene).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    /// Path of names from the scene root: "/Canvas/Hud/FireButton".
    std::string Path() const;

    // ---- components ----
    template <class T> T* AddComponent();
    Component* AddComponent(const ComponentType& type);
    /// The components in the order they were added; the transform is first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Searches this object, then its children depth first (inactive ones only when asked).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its parents up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // ---- finding ----
    /// "/A/B" from a scene root; "A/B" or "B" anywhere. Only active objects, as when playing.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Every object of the active scene and the persistent one, depth first.
    static std::vector<GameObject*> AllObjects(bool includeInactive);

    std::size_t ChildCount() const;
    GameObject* ChildAt(std::size_t index) const;
    GameObject* ParentObject() const;

    /// Calls f on this object and each descendant, depth first; f returns false to stop.
    template <class F> bool ForEachInHierarchy(F&& f, bool includeInactive = true) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    friend class Instantiator;
    friend class SceneBuilder;
    GameObject();

    Component* FindComponent(bool (*accepts)(Object&)) const;
    void AppendComponents(bool (*accepts)(Object&), std::vector<Component*>& out) const;
    Component* AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);

    std::string name_ = "GameObject";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    int sceneSlot_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
template <class T>
bool Accepts(Object& object) { return dynamic_cast<T*>(&object) != nullptr; }
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AttachComponent(std::unique_ptr<Component>(new T()), TypeRegistry::TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) return transform_;
    else return dynamic_cast<T*>(FindComponent(&detail::Accepts<T>));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<Component*> found;
    AppendComponents(&detail::Accepts<T>, found);
    std::vector<T*> result;
    result.reserve(found.size());
    for (Component* c : found) result.push_back(dynamic_cast<T*>(c));
    return result;
}

template <class F>
bool GameObject::ForEachInHierarchy(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!f(const_cast<GameObject&>(*this))) return false;
    for (std::size_t i = 0; i < ChildCount(); ++i)
        if (!ChildAt(i)->ForEachInHierarchy(f, includeInactive)) return false;
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInHierarchy([&](GameObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    }, includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    ForEachInHierarchy([&](GameObject& object) {
        for (T* c : object.GetComponents<T>()) result.push_back(c);
        return true;
    }, includeInactive);
    return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->ParentObject()) {
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

/// Switches an optional scene reference on or off: the object itself, or a component's object;
/// nothing when it is not set or no longer exists.
template <class T>
void SetActive(const Ref<T>& reference, bool active) {
    T* found = reference.Get();
    if (!found) return;
    if constexpr (std::is_same_v<T, GameObject>) found->SetActive(active);
    else found->gameObject().SetActive(active);
}

} // namespace Platform

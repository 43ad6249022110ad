#include "Platform/Core/GameObject.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"

namespace Platform {

GameObject::GameObject() {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    transform_->type_ = &TypeRegistry::TypeOf<Transform>();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : SceneManager::ActiveScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* object = owned.get();
    object->name_ = name;
    scene->Adopt(std::move(owned));
    if (parent) object->transform_->SetParent(parent, false);
    else scene->AddRoot(*object);
    Lifecycle::RefreshActivation(*object);
    return object;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Lifecycle::RefreshActivation(*this);
}

std::string GameObject::Path() const {
    std::string path;
    for (const GameObject* object = this; object; object = object->ParentObject()) path.insert(0, "/" + object->name_);
    return path;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return AttachComponent(type.create(), type);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    Component* added = component.get();
    added->gameObject_ = this;
    added->type_ = &type;
    components_.push_back(std::move(component));
    Lifecycle::ComponentAdded(*added);
    return added;
}

Component* GameObject::FindComponent(bool (*accepts)(Object&)) const {
    for (const auto& component : components_)
        if (!component->destroyQueued_ && accepts(*component)) return component.get();
    return nullptr;
}

void GameObject::AppendComponents(bool (*accepts)(Object&), std::vector<Component*>& out) const {
    for (const auto& component : components_)
        if (!component->destroyQueued_ && accepts(*component)) out.push_back(component.get());
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    // A registered name finds derived components too (a base class name finds its subclasses).
    if (const ComponentType* type = TypeRegistry::Find(typeName)) return FindComponent(type->accepts);
    for (const auto& component : components_)
        if (!component->destroyQueued_ && component->TypeName() == typeName) return component.get();
    return nullptr;
}

std::size_t GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildAt(std::size_t index) const { return &transform_->GetChild(index)->gameObject(); }
GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

namespace {
bool MatchesPathSuffix(const GameObject& object, std::string_view path) {
    const GameObject* current = &object;
    while (!path.empty()) {
        if (!current) return false;
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (current->name() != last) return false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        current = current->ParentObject();
    }
    return true;
}
} // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') {
        for (Scene* scene : SceneManager::LiveScenes())
            if (GameObject* found = scene->FindByPath(nameOrPath, false)) return found;
        return nullptr;
    }
    for (GameObject* object : AllObjects(false))
        if (MatchesPathSuffix(*object, nameOrPath)) return object;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (GameObject* root : scene->roots()) {
            root->ForEachInHierarchy([&](GameObject& object) {
                if (object.CompareTag(tag)) found = &object;
                return found == nullptr;
            }, false);
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* object : AllObjects(false))
        if (object->CompareTag(tag)) found.push_back(object);
    return found;
}

std::vector<GameObject*> GameObject::AllObjects(bool includeInactive) {
    std::vector<GameObject*> all;
    for (Scene* scene : SceneManager::LiveScenes())
        for (GameObject* root : scene->roots())
            root->ForEachInHierarchy([&](GameObject& object) {
                all.push_back(&object);
                return true;
            }, includeInactive);
    return all;
}

} // namespace Platform

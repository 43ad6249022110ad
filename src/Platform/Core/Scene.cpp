#include "Platform/Core/Scene.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace Platform {

Scene::Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

Scene::~Scene() { DestroyAll(); }

void Scene::SetLive(bool live) {
    if (kind_ == Kind::Templates || live_ == live) return;
    live_ = live;
    if (live) liveSince_ = Time::realtimeSinceStartup();
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) Lifecycle::RefreshActivation(*root);
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const int slot = object.sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // The last object fills the hole, unless the released one was the last.
    if (static_cast<std::size_t>(slot) + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    object.scene_ = nullptr;
    object.sceneSlot_ = -1;
    return owned;
}

void Scene::AddRoot(GameObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(GameObject& object) {
    // From the back: freeing a whole scene takes its roots from the back.
    auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

GameObject* Scene::FindByPath(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != rootName) continue;
        if (!includeInactive && !root->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return root;
        Transform* found = root->transform().Find(path.substr(slash + 1));
        if (found && (includeInactive || found->gameObject().activeInHierarchy())) return &found->gameObject();
    }
    return nullptr;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) Lifecycle::DestroyImmediate(*roots_.back());
    objects_.clear();
}

} // namespace Platform

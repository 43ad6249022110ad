#include "App/Selector.h"

#include <charconv>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"

namespace App {
namespace {

using Platform::GameObject;
using Found = Selector::Found;

Found Missing(std::string error) { return {nullptr, std::move(error), false}; }
Found Malformed(std::string error) { return {nullptr, std::move(error), true}; }

Found ByPath(std::string_view path) {
    // Scenes are tried in the order they are listed, and the first one with a match wins.
    for (Platform::Scene* scene : Platform::SceneManager::LiveScenes())
        if (GameObject* found = scene->FindByPath(path, true)) return {found, {}, false};
    return Missing("no object " + std::string(path));
}

Found ByTag(std::string_view tag) {
    if (GameObject* found = GameObject::FindWithTag(tag)) return {found, {}, false};
    return Missing("no active object tagged " + std::string(tag));
}

Found ByType(std::string_view typeName) {
    // Checked first so that an unregistered type gets its own message. It still counts as missing
    // and not malformed, so `exists` gives false for it.
    if (!Platform::TypeRegistry::Find(typeName)) return Missing("no component type " + std::string(typeName));
    for (GameObject* object : GameObject::AllObjects(false))
        if (object->GetComponent(typeName)) return {object, {}, false};
    return Missing("no active object carries " + std::string(typeName));
}

const Platform::DriverHooks::Level* CurrentLevel() {
    const auto* level = Platform::DriverHooks::Current().level();
    // A level counts only when both its callbacks are set, so callers may call root and animals
    // after testing just the pointer.
    return level && level->root && level->animals ? level : nullptr;
}

Found LevelRoot() {
    const auto* level = CurrentLevel();
    if (!level) return Missing("this scene has no level");
    if (GameObject* root = level->root()) return {root, {}, false};
    return Missing("the level has no root object");
}

Found Animal(std::string_view number) {
    int index = -1;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), index);
    // The whole text must be a number: "3x" parses as 3 but stops before the end, "-1" parses but
    // is negative, and an empty text or one too large for an int sets the error code.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || index < 0)
        return Malformed("animal:" + std::string(number) + ": N must be a number from 0");
    const auto* level = CurrentLevel();
    if (!level) return Missing("this scene has no level");
    const std::vector<GameObject*> animals = level->animals();
    // An entry of the list may be null, which is treated like an index past its end. With three
    // animals, 0 to 2 are in range.
    if (static_cast<std::size_t>(index) >= animals.size() || !animals[index])
        return Missing("the level has no animal " + std::to_string(index) + " (it lists " +
                       std::to_string(animals.size()) + ")");
    return {animals[index], {}, false};
}

Found Head(GameObject& animal) {
    GameObject* head = nullptr;
    animal.ForEachInHierarchy([&](GameObject& object) {
        // The animal itself is passed over even if it carries the tag, since a descendant is
        // wanted.
        if (&object != &animal && object.CompareTag("Head")) head = &object;
        return head == nullptr;
    });
    if (head) return {head, {}, false};
    return Missing(animal.Path() + " has no descendant tagged Head");
}

Found Named(std::string_view head) {
    if (head.starts_with("tag:")) return ByTag(head.substr(4));
    if (head.starts_with("type:")) return ByType(head.substr(5));
    if (head.starts_with("animal:")) return Animal(head.substr(7));
    if (head == "level") return LevelRoot();
    if (head == "player") {
        if (GameObject* player = GameObject::FindWithTag("Player")) return {player, {}, false};
        return Missing("no player (no active object tagged Player)");
    }
    if (head == "camera") {
        if (Platform::Camera* camera = Platform::Camera::main()) return {&camera->gameObject(), {}, false};
        return Missing("no main camera (an enabled Camera on an active object tagged MainCamera)");
    }
    return Malformed("unknown selector " + std::string(head) +
                   " (selectors: /Path/From/Root, tag:NAME, type:Component, animal:N, animal:N/head, level, "
                   "player, camera)");
}

} // namespace

Selector::Found Selector::Find(std::string_view selector) {
    if (selector.empty()) return Malformed("a selector is missing");
    if (selector.front() == '/') return ByPath(selector);
    // Without a slash the position is npos and the whole selector is the front part.
    // `level/Animals/Deer` splits into `level` and `Animals/Deer`.
    const std::size_t slash = selector.find('/');
    Found found = Named(selector.substr(0, slash));
    if (!found.object || slash == std::string_view::npos) return found;
    const std::string_view below = selector.substr(slash + 1);
    // A slash with nothing after it names the object itself, so `level/` equals `level`.
    if (below.empty()) return found;
    // Only after `animal:` does `head` mean a search by tag; `level/head` looks for a path called
    // head.
    if (below == "head" && selector.starts_with("animal:")) return Head(*found.object);
    if (Platform::Transform* child = found.object->transform().Find(below)) return {&child->gameObject(), {}, false};
    return Missing("no object " + std::string(below) + " below " + found.object->Path() + " (" +
                   std::string(selector) + ")");
}

} // namespace App

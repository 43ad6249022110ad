#include "Platform/Render/Camera.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(Camera);

void Camera::Bind(Binder& binder) {
    binder("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)("depth", depth)(
        "clearFlags", clearFlags)("backgroundColor", backgroundColor)("rect", rect)("cullingMask", cullingMask);
}

Camera* Camera::main() {
    // Asked every frame by the interface: a walk of the live objects that builds no list.
    Camera* found = nullptr;
    const auto takeFirst = [&found](GameObject& object) {
        if (!object.CompareTag("MainCamera")) return true;
        Camera* first = object.GetComponent<Camera>();
        if (first && !first->enabled()) {  // rare: a later camera of the object may be the one
            first = nullptr;
            for (Camera* camera : object.GetComponents<Camera>())
                if (camera->enabled() && !first) first = camera;
        }
        found = first;
        return !found;
    };
    for (Scene* scene : SceneManager::LiveScenes())
        for (GameObject* root : scene->roots())
            if (!root->ForEachInHierarchy(takeFirst, false)) return found;
    return nullptr;
}

float Camera::aspect() const { return Screen::aspect(); }

Vector3 Camera::ViewDirection(float viewportX, float viewportY) const {
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {(2 * viewportX - 1) * halfHeight * aspect(), (2 * viewportY - 1) * halfHeight, 1};
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Vector3 local = ViewDirection(viewportPoint.x, viewportPoint.y);
    const Quaternion rotation = transform().rotation();
    Ray ray;
    ray.origin = transform().position() + rotation * (local * nearClipPlane);
    ray.direction = Normalized(rotation * local);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    const float x = local.x / (local.z * halfHeight * aspect());
    const float y = local.y / (local.z * halfHeight);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Vector3 local = ViewDirection(viewportPoint.x, viewportPoint.y) * viewportPoint.z;
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    return {screenPoint.x / static_cast<float>(Screen::width()), screenPoint.y / static_cast<float>(Screen::height()),
            screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    return {viewportPoint.x * static_cast<float>(Screen::width()), viewportPoint.y * static_cast<float>(Screen::height()),
            viewportPoint.z};
}

} // namespace Platform

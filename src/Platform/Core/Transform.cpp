#include "Platform/Core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Scene.h"

namespace Platform {

SNIPER_COMPONENT_NAMED(Transform, "Transform");

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // A dirty transform's subtree is dirty already, so the walk stops there.
    if (dirty_) return;
    dirty_ = true;
    if (observer_) observer_->TransformMoved(*this);
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        localToWorld_ = parent_->localToWorld_ * glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
        worldPosition_ = Vector3(parent_->localToWorld_ * Vector4(localPosition_, 1.0f));
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
        localToWorld_ = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    dirty_ = false;  // force the walk: children must be marked even if this one was clean
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = glm::normalize(rotation);
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    dirty_ = false;
    MarkDirty();
}

Vector3 Transform::position() const { UpdateWorld(); return worldPosition_; }
Quaternion Transform::rotation() const { UpdateWorld(); return worldRotation_; }
Vector3 Transform::lossyScale() const { UpdateWorld(); return worldScale_; }
const Matrix4& Transform::localToWorldMatrix() const { UpdateWorld(); return localToWorld_; }
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(Quaternions::LookRotation(direction, worldUp));
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternions::FromEuler(eulerDegrees);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    const Quaternion turn = Quaternions::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternions::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}
Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return Vector3(localToWorldMatrix() * Vector4(localVector, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldVector, 0.0f));
}

std::vector<Transform*>& Transform::parentSiblings() const {
    static std::vector<Transform*> none;
    if (parent_) return parent_->children_;
    Scene* scene = gameObject().scene();
    // Roots are ordered by the scene; expose them through the same interface.
    none.assign(scene ? scene->roots().size() : 0, nullptr);
    if (scene)
        std::transform(scene->roots().begin(), scene->roots().end(), none.begin(),
                       [](GameObject* root) { return &root->transform(); });
    return none;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a loop
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject& object = gameObject();
    Scene* oldScene = object.scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (oldScene) {
        oldScene->RemoveRoot(object);
    }
    parent_ = newParent;
    Scene* newScene = newParent ? newParent->gameObject().scene() : oldScene;
    if (newParent) newParent->children_.push_back(this);
    if (newScene != oldScene && oldScene && newScene) {
        object.ForEachInHierarchy([&](GameObject& moved) {
            newScene->Adopt(oldScene->Release(moved));
            return true;
        });
    }
    if (!newParent && newScene) newScene->AddRoot(object);

    if (worldPositionStays) {
        const Quaternion parentRotation = newParent ? newParent->rotation() : Quaternions::identity;
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vectors::one;
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    dirty_ = false;
    MarkDirty();
    Lifecycle::RefreshActivation(object);
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().name() == name) { next = child; break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = parentSiblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        index = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    } else if (Scene* scene = gameObject().scene()) {
        scene->RemoveRoot(gameObject());
        scene->AddRoot(gameObject());
        auto& roots = scene->roots_;
        index = std::clamp(index, 0, static_cast<int>(roots.size()) - 1);
        std::rotate(roots.begin() + index, roots.end() - 1, roots.end());
    }
}

} // namespace Platform

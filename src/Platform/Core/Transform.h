#pragma once
#include <string_view>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

enum class Space { World, Self };

class Transform;

/// A module that mirrors world placements (physics) and wants to hear of moves instead of polling.
class TransformObserver {
public:
    virtual ~TransformObserver() = default;
    /// The transform's world placement changed (said at least once before it is next read).
    virtual void TransformMoved(Transform& transform) = 0;
};

/// Placement of an object: local position, rotation and scale relative to its parent,
/// and the world placement derived from them (cached until something above changes).
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- local placement ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return Quaternions::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternions::FromEuler(degrees)); }

    // ---- world placement ----
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return Quaternions::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternions::FromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// World scale, ignoring any skew from rotated parents.
    Vector3 lossyScale() const;
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Vectors::forward; }
    Vector3 right() const { return rotation() * Vectors::right; }
    Vector3 up() const { return rotation() * Vectors::up; }
    /// Turns the object so that forward points along direction.
    void SetForward(const Vector3& direction) { SetRotation(Quaternions::LookRotation(direction)); }

    /// Turns +Z at the point with +Y up (as close to worldUp as it can be).
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vectors::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vectors::up) { LookAt(target.position(), worldUp); }
    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    /// Directions rotate only; vectors also scale.
    Vector3 TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name or relative path "A/B" (inactive ones too).
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parentSiblings().size()) - 1); }

    /// One observer per transform at most (the physical world); nullptr to stop watching.
    void SetObserver(TransformObserver* observer) { observer_ = observer; }
    TransformObserver* observer() const { return observer_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    friend class Instantiator;
    friend class SceneBuilder;
    void MarkDirty();
    void UpdateWorld() const;
    std::vector<Transform*>& parentSiblings() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformObserver* observer_ = nullptr;

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable Matrix4 localToWorld_{1.0f};
};

} // namespace Platform

#pragma once
#include <optional>

#include "Platform/Core/Math.h"

namespace Platform {

class GameObject;
class Object;
class Scene;
class Transform;

/// Deep copies of objects (templates or live objects): every object, component and bound field
/// is copied, and references that pointed inside the original point into the copy.
class Instantiator {
public:
    /// Copies original under parent (or as a root of the active scene); the copy's calls run at once
    /// if it is active. The root's name gets "(Clone)".
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    /// Copies without the activation calls and without renaming (the scene loader places templates so).
    /// A root copy (no parent) goes into scene, or the active scene when scene is nullptr.
    static GameObject* CopyInactive(const GameObject& original, Transform* parent, bool rename, Scene* scene = nullptr);
};

/// Shorthands the game code uses.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Destroys at the end of the frame, or after delay seconds of game time.
void Destroy(Object* object, double delay = 0);

} // namespace Platform

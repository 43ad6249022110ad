#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

namespace Platform {

/// The kit's pieces find each other inside the player rig: on the asking object first, then
/// anywhere under its root (inactive objects too, since weapons may be put away).
template <class T>
T* FindInRig(const Component& from) {
    if (T* own = from.GetComponent<T>()) return own;
    return from.transform().root().gameObject().GetComponentInChildren<T>(true);
}

/// Fills an unset kit reference from the rig; a reference set in scene data wins.
template <class T>
void FillFromRig(Ref<T>& reference, const Component& from) {
    if (!reference) reference = FindInRig<T>(from);
}

} // namespace Platform

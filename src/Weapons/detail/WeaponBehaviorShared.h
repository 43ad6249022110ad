#pragma once
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"

/// Names and small helpers that the weapon's source files share (one class split by concern).
namespace WeaponBehaviorDetail {
inline constexpr const char* fireRoutine = "FireOneShot";
inline constexpr const char* reloadRoutine = "Reload";
inline constexpr const char* barrelSmokeRoutine = "BarrelSmoke";
inline constexpr const char* shellRoutine = "SpawnShell";
inline constexpr const char* tintColor = "_TintColor";
/// Partial reloads of a shell-by-shell weapon are forgotten by moving their times far into the past.
inline constexpr float forgottenTime = -16;
/// A shell without a physics body is thrown as if it weighed this much (kilograms).
inline constexpr float shellMass = 0.02f;

inline float Now() { return static_cast<float>(Platform::Time::time()); }

template <class T>
T* FindOn(const Platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}
} // namespace WeaponBehaviorDetail

#pragma once
#include "Platform/Core/Component.h"

namespace Platform {

/// Settings for a whole branch of the interface: its opacity, whether its buttons and sliders
/// respond, and whether it catches the pointer at all. Groups nest: their alphas multiply and any
/// group that says no wins, up to a group that ignores the ones above it.
class CanvasGroup final : public Component {
public:
    /// Opacity of everything below, 0..1.
    float alpha = 1;
    /// The buttons and sliders below respond to the pointer.
    bool interactable = true;
    /// The graphics below catch the pointer; when false the pointer passes through to what lies behind.
    bool blocksRaycasts = true;
    /// The groups above this one have no say here.
    bool ignoreParentGroups = false;

    void Bind(Binder& binder) override;
    void SetAlpha(float value);

    /// The opacity the groups on the object and above it give it.
    static float AlphaAt(const GameObject& object);
    /// Whether the groups on the object and above it let its controls respond.
    static bool InteractableAt(const GameObject& object);
    /// Whether the groups on the object and above it let it catch the pointer.
    static bool BlocksRaycastsAt(const GameObject& object);

private:
    /// Calls visit on each enabled group from the object up, stopping after one that ignores its parents.
    template <class Visit>
    static void ForEachGroup(const GameObject& object, Visit visit);
};

} // namespace Platform

#include "Platform/UI/CanvasGroup.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"

namespace Platform {

SNIPER_COMPONENT(CanvasGroup);

void CanvasGroup::Bind(Binder& binder) {
    binder("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)(
        "ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) { alpha = Mathf::Clamp01(value); }

template <class Visit>
void CanvasGroup::ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* at = &object; at; at = at->ParentObject()) {
        bool stop = false;
        for (const auto& component : at->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->enabled()) continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float product = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) { product *= Mathf::Clamp01(group.alpha); });
    return product;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

} // namespace Platform

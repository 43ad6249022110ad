#include "Menus/ModeSelection.h"

#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Binder.h"

SNIPER_COMPONENT_NAMED(SingleSceneTemplate::ModeSelection, "ModeSelection");

namespace SingleSceneTemplate {

namespace {
void SetAll(const std::vector<Platform::Ref<Platform::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (Platform::GameObject* found = object.Get()) found->SetActive(active);
}
} // namespace

void ModeSelection::Bind(Platform::Binder& binder) {
    binder("modes", modes)("objectsToDisable", objectsToDisable)("objectsToEnable", objectsToEnable)(
        "hiddenWhileShown", hiddenWhileShown);
    binder.Operation("SelectMode", this, &ModeSelection::SelectMode);
}

void ModeSelection::OnEnable() {
    SetAll(objectsToDisable, false);
    SetAll(objectsToEnable, true);
    hidden_.clear();
    for (const auto& object : hiddenWhileShown)
        if (Platform::GameObject* found = object.Get(); found && found->activeSelf()) {
            found->SetActive(false);
            hidden_.push_back(object);
        }
}

void ModeSelection::OnDisable() {
    // A chosen mode then opens the level list, which shows its own footer over these.
    SetAll(hidden_, true);
    hidden_.clear();
}

void ModeSelection::SelectMode(int index) {
    SessionManager::currentChapterNumber = index;
    // With three modes, index 1 gives off, on, off; an index outside the list turns every mode
    // off.
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (Platform::GameObject* mode = modes[i].Get()) mode->SetActive(static_cast<int>(i) == index);
    gameObject().SetActive(false);
}

} // namespace SingleSceneTemplate

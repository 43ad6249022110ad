#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace SingleSceneTemplate {

/// The mode (chapter) selection panel: choosing a mode sets the session's chapter and shows that
/// mode's objects only.
class ModeSelection final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> modes;
    std::vector<Platform::Ref<Platform::GameObject>> objectsToDisable;
    std::vector<Platform::Ref<Platform::GameObject>> objectsToEnable;

    void SelectMode(int index);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
};

} // namespace SingleSceneTemplate

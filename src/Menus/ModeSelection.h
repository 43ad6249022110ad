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
    /// Hidden while the panel shows (the screens' footers under it), and those that were showing
    /// come back when it closes.
    std::vector<Platform::Ref<Platform::GameObject>> hiddenWhileShown;

    void SelectMode(int index);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Platform::Ref<Platform::GameObject>> hidden_;
};

} // namespace SingleSceneTemplate

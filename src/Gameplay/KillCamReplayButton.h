#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// The complete screen's offer to watch the last kill camera again: the button shows only when
/// this level's bullet time was recorded, and a press hands the screen to the kill camera's replay.
class KillCamReplayButton final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> button;

    void ReplayClicked();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
};

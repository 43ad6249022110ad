#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// The fail screen's offer to skip the level for a rewarded video. Skipping opens the chapter's
/// next level, so the offer is shown only when the chapter has one: on its last level it is hidden.
class SkipLevelOffer final : public Platform::Component {
public:
    /// The offer's button.
    Platform::Ref<Platform::GameObject> offer;

    /// The current chapter of the gameplay hub has a level after the session's current one.
    static bool NextLevelExists();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
};

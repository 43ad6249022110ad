#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/SceneEvent.h"

/// Calls wired in scene data when the player presses start (the hub's OnStartGamePlay): a level
/// shows what must wait for play, such as its first switch point or its helicopter.
class PlayStartEvent final : public Platform::Component {
public:
    Platform::SceneEvent onStartGamePlay;

    void OnEnable() override;
    void OnDisable() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Connection startConnection_;
};

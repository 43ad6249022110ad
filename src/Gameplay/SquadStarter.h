#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"

/// On a level's root: the armed people of the level wait inactive while the objective shows and
/// come to life (their brains spawn) when play starts.
class SquadStarter final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> squad;

    /// Activates every listed object.
    void StartSquad();

    void OnEnable() override;
    void OnDisable() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Connection startConnection_;
};

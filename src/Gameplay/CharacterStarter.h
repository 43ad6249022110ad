#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Targets/CharacterBehaviour.h"

/// Starts a level's people when play starts (the level itself starts only its animals), on the
/// level's root.
class CharacterStarter final : public Platform::Component {
public:
    std::vector<Platform::Ref<CharacterBehaviour>> people;

    /// Starts every listed person that is active and enabled.
    void StartPeople();

    void OnEnable() override;
    void OnDisable() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Connection startConnection_;
};

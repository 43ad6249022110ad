#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"

class GamePlayManager;

/// The prison break: from the start of play a prisoner comes every birthTimeInterval seconds of game
/// time, copies of prisonersArr in turn, each joining the level's list and started; none comes once
/// the level has ended. On the level's root.
class PrisonEscapeLevel final : public Platform::Component {
public:
    Platform::Ref<GamePlayManager> gpManager;
    /// Seconds of game time between two prisoners.
    int birthTimeInterval = 5;
    /// The template copied next.
    int index_ = 0;
    /// The prisoners' templates, in the order they come.
    std::vector<Platform::Ref<Platform::GameObject>> prisonersArr;

    /// Stops the prisoner routine.
    void stopPrisonerGeneration();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine PrisonerRoutine();
    /// Copies the next template beside it, lists and starts the copy; nullptr without a template.
    Platform::GameObject* SpawnPrisoner();
    GamePlayManager* Hub() const;

    Platform::Connection startConnection_;
};

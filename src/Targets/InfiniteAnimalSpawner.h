#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

class LevelScript;

/// A pack of animals that joins the current level when it is enabled: each animal is started and
/// added to the level's animal list, where the alarm, bullet time and the kill count find it. In
/// free mode the hub makes a new pack from a template whenever the level's last animal dies. A pack
/// that joined a level removes itself once all its animals are gone (a dead animal is destroyed
/// 5 s after it falls), so an endless hunt does not pile up the packs' empty remains.
class InfiniteAnimalSpawner final : public Platform::Component {
public:
    /// The animals of the pack.
    std::vector<Platform::Ref<Platform::GameObject>> _animals;

    /// Starts the pack's animals and lists them in the current level.
    void startGame();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;

private:
    static LevelScript* CurrentLevel();
    bool joinedLevel_ = false;
};

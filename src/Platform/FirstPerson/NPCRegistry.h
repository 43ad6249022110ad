#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

class GameObject;
class NpcBrain;

/// The kit's list of armed NPCs of a level (on the object named "NPC Manager"), and the choice of
/// the nearest hostile for one of them: an NPC of another faction whose brain still thinks, or the
/// player for any faction but 1.
class NPCRegistry final : public Component {
public:
    /// Brains of the level's NPCs: components that implement NpcBrain (each adds itself at start).
    std::vector<Ref<Component>> Npcs;
    /// The player; the object named "FPS Player", else the first one tagged "Player", when not set.
    Ref<GameObject> playerObj;
    /// Eye height of the player above his position, for the NPCs that take him as target.
    float playerEyeHeight = 0.5f;

    void Bind(Binder& binder) override;

    /// Adds a brain once.
    void Register(Component& brain);
    /// Finds the nearest hostile of faction within range of position (the NPC npc itself left out)
    /// and hands it to brain; false when there is none.
    bool FindClosestTarget(GameObject& npc, NpcBrain& brain, const Vector3& position, float range, int faction);

private:
    GameObject* Player();
};

} // namespace Platform

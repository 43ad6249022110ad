#include "Platform/FirstPerson/NPCRegistry.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/NpcBrain.h"
#include "Platform/FirstPerson/PlayerController.h"

namespace Platform {

SNIPER_COMPONENT(NPCRegistry);

void NPCRegistry::Bind(Binder& binder) {
    binder("Npcs", Npcs)("playerObj", playerObj)("playerEyeHeight", playerEyeHeight);
}

void NPCRegistry::Register(Component& brain) {
    if (std::find(Npcs.begin(), Npcs.end(), &brain) == Npcs.end()) Npcs.emplace_back(&brain);
}

GameObject* NPCRegistry::Player() {
    if (!playerObj) {
        GameObject* found = GameObject::Find("FPS Player");
        playerObj = found ? found : GameObject::FindWithTag("Player");
    }
    return playerObj.Get();
}

bool NPCRegistry::FindClosestTarget(GameObject& npc, NpcBrain& brain, const Vector3& position, float range,
                                    int faction) {
    Transform* best = nullptr;
    NpcBrain* bestBrain = nullptr;
    float bestEye = 0;
    float bestDistance = range;
    auto consider = [&](Transform& candidate, NpcBrain* candidateBrain, float eye) {
        const float distance = Distance(position, candidate.position());
        if (distance > bestDistance) return;
        bestDistance = distance;
        best = &candidate;
        bestBrain = candidateBrain;
        bestEye = eye;
    };
    for (const Ref<Component>& entry : Npcs) {
        Component* other = entry.Get();
        auto* otherBrain = dynamic_cast<NpcBrain*>(other);
        if (!otherBrain || &other->gameObject() == &npc || !otherBrain->Thinking()) continue;
        if (!other->gameObject().activeInHierarchy() || otherBrain->Faction() == faction) continue;
        consider(other->transform(), otherBrain, otherBrain->EyeHeight());
    }
    if (GameObject* player = faction != 1 ? Player() : nullptr) {
        const auto* body = player->GetComponent<PlayerController>();
        if (player->activeInHierarchy() && !(body && body->dead())) consider(player->transform(), nullptr, playerEyeHeight);
    }
    if (!best) return false;
    brain.TargetChosen(*best, bestBrain, bestEye, best->position() + best->up() * bestEye);
    return true;
}

} // namespace Platform

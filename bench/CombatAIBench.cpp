// Armed people: one whole engine frame of 50 armed NPCs on a 256 × 256 m ground with 120 obstacles
// (goal: under 1 ms on 2 cores, `taskset -c 0-1`). Their brains tick every 0.3 s (hearing, the sight
// cast, the registry's search for hostiles), their agents walk the crowd: 20 patrol routes of four
// waypoints, 10 hunt the player at the centre, 20 stand watch; those within range turn, shoot through
// the kit's weapon (rays at the player) and reload. The player cannot die, so the fight goes on.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/NPCRegistry.h"
#include "Platform/FirstPerson/NPCWeapon.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/FirstPerson/WaypointGroup.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/Navigation.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Targets/AI.h"

#include "BenchTerrain.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr float side = 256;
constexpr int npcs = 50;

void BM_Combat50ArmedNpcsOneFrame(benchmark::State& state) {
    Engine engine;
    Navigation& navigation = Navigation::Get();
    const auto* terrain = BenchSupport::MakeHuntingGround(side, 120)->GetComponent<TerrainCollider>();
    navigation.Build();
    const auto onGround = [&](float x, float z) { return Vector3(x, terrain->SampleHeight({x, 0, z}), z); };

    GameObject* player = GameObject::Create("FPS Player");
    player->SetTag("Player");
    player->SetLayer(11);
    player->transform().SetPosition(onGround(side / 2, side / 2));
    auto* body = player->AddComponent<PlayerController>();
    body->invulnerable = true;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    GameObject::Create("NPC Manager")->AddComponent<NPCRegistry>();

    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(20, side - 20), near(-12, 12);
    std::vector<AI*> brains;
    std::vector<NPCWeapon*> weapons;
    while (static_cast<int>(brains.size()) < npcs) {
        NavMeshHit hit;
        if (!navigation.SamplePosition(onGround(across(random), across(random)), hit, 5)) continue;
        const int index = static_cast<int>(brains.size());
        GameObject* npc = GameObject::Create("Npc" + std::to_string(index));
        npc->SetActive(false);
        npc->transform().SetPosition(hit.position);
        npc->AddComponent<NavMeshAgent>()->radius = 0.35f;
        npc->AddComponent<CharacterDamage>();
        weapons.push_back(npc->AddComponent<NPCWeapon>());
        weapons.back()->damage = 0;
        AI* brain = npc->AddComponent<AI>();
        brain->factionNum = 2;
        brain->targetEyeHeight = 1.2f;
        brain->eyeHeight = 1.6f;
        brain->walkSpeed = 1.3f;
        brain->runSpeed = 3.3f;
        GameObject* chest = GameObject::Create("Chest", &npc->transform());
        chest->SetLayer(13);
        chest->AddComponent<BoxCollider>()->SetCenter({0, 1.2f, 0});
        if (index < 20) {
            GameObject* route = GameObject::Create("Route" + std::to_string(index));
            const Vector3 start = hit.position;
            for (int w = 0; w < 4; ++w) {
                NavMeshHit point;
                navigation.SamplePosition(onGround(start.x + near(random), start.z + near(random)), point, 5);
                GameObject::Create("W" + std::to_string(w), &route->transform())->transform().SetPosition(point.position);
            }
            brain->waypointGroup = route->AddComponent<WaypointGroup>();
        } else if (index < 30) {
            brain->huntPlayer = true;
        } else {
            brain->standWatch = true;
        }
        brains.push_back(brain);
    }
    Random::Seed(3);
    for (AI* brain : brains) brain->gameObject().SetActive(true);
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60);  // under way
    for (auto _ : state) engine.RunFrame(1.0 / 60);

    int moving = 0, attacking = 0, shots = 0;
    for (const AI* brain : brains) {
        moving += glm::length(brain->agent->velocity()) > 0.3f;
        attacking += brain->IsRunning("AttackTarget");
    }
    for (const NPCWeapon* weapon : weapons) shots += weapon->shotsFired;
    state.counters["npcs"] = npcs;
    state.counters["moving"] = moving;        // at the end
    state.counters["attacking"] = attacking;  // at the end
    state.counters["shots"] = shots;
}
BENCHMARK(BM_Combat50ArmedNpcsOneFrame)->Unit(benchmark::kMicrosecond)->MinTime(5);

} // namespace

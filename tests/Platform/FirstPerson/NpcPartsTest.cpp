// The kit's armed-NPC parts: the registry's choice of the nearest hostile by faction, the NPC
// weapon's one ray (cover stops it, the player and NPCs take its damage, the shooter's own body is
// passed through), the damage component telling the brain who hurt it, and the waypoint group.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

/// A brain that records what the kit tells it.
class RecordingBrain final : public Component, public NpcBrain {
public:
    int faction = 2;
    bool thinking = true;
    Transform* chosen = nullptr;
    NpcBrain* chosenBrain = nullptr;
    Transform* hurtBy = nullptr;
    int hurts = 0;
    bool hurtByPlayer = false;

    int Faction() const override { return faction; }
    float EyeHeight() const override { return 1.5f; }
    bool Thinking() const override { return thinking; }
    void Hurt(Transform* attacker, bool byPlayer) override {
        hurtBy = attacker;
        hurtByPlayer = byPlayer;
        ++hurts;
    }
    void TargetChosen(Transform& target, NpcBrain* brain, float, const Vector3&) override {
        chosen = &target;
        chosenBrain = brain;
    }
};
SNIPER_COMPONENT(RecordingBrain);

class NpcPartsTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* player = GameObject::Create("FPS Player");
    PlayerController* body = player->AddComponent<PlayerController>();
    NPCRegistry* registry = GameObject::Create("NPC Manager")->AddComponent<NPCRegistry>();

    NpcPartsTest() {
        player->AddComponent<CapsuleCollider>()->SetCenter({0, 0.9f, 0});
        player->SetLayer(11);
    }
    RecordingBrain* Npc(const std::string& name, const Vector3& position, int faction) {
        GameObject* npc = GameObject::Create(name);
        npc->transform().SetPosition(position);
        npc->SetLayer(13);
        npc->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
        npc->AddComponent<CharacterDamage>();
        auto* brain = npc->AddComponent<RecordingBrain>();
        brain->faction = faction;
        registry->Register(*brain);
        return brain;
    }
};

TEST_F(NpcPartsTest, TheRegistryHandsTheNearestHostileWithinRange) {
    RecordingBrain* seeker = Npc("Seeker", {0, 0, 0}, 1);
    RecordingBrain* friendNear = Npc("Friend", {0, 0, 3}, 1);
    RecordingBrain* foeFar = Npc("FoeFar", {0, 0, 20}, 2);
    RecordingBrain* foeNear = Npc("FoeNear", {0, 0, 8}, 2);
    player->transform().SetPosition({0, 0, 5});
    registry->Register(*seeker);  // once only
    EXPECT_EQ(registry->Npcs.size(), 4u);
    engine.RunFrame(1.0 / 60);

    // Faction 1 ignores the player and its own side.
    ASSERT_TRUE(registry->FindClosestTarget(seeker->gameObject(), *seeker, {0, 0, 0}, 30, 1));
    EXPECT_EQ(seeker->chosen, &foeNear->transform());
    EXPECT_EQ(seeker->chosenBrain, foeNear);
    foeNear->thinking = false;  // a fallen foe is no target
    registry->FindClosestTarget(seeker->gameObject(), *seeker, {0, 0, 0}, 30, 1);
    EXPECT_EQ(seeker->chosen, &foeFar->transform());
    EXPECT_FALSE(registry->FindClosestTarget(seeker->gameObject(), *seeker, {0, 0, 0}, 10, 1)) << "out of range";

    // Another faction takes the player, nearer than the friendly NPCs; a dead player is no target.
    ASSERT_TRUE(registry->FindClosestTarget(foeFar->gameObject(), *foeFar, {0, 0, 20}, 30, 2));
    EXPECT_EQ(foeFar->chosen, &player->transform());
    EXPECT_EQ(foeFar->chosenBrain, nullptr);
    body->ApplyDamage(1000);
    registry->FindClosestTarget(foeFar->gameObject(), *foeFar, {0, 0, 20}, 30, 2);
    EXPECT_EQ(foeFar->chosen, &friendNear->transform());
}

TEST_F(NpcPartsTest, TheWeaponsRayHurtsWhatItMeetsFirstOutsideTheShooter) {
    RecordingBrain* shooter = Npc("Shooter", {0, 0, 0}, 2);
    auto* weapon = shooter->gameObject().AddComponent<NPCWeapon>();
    weapon->inaccuracy = 0;
    weapon->damage = 25;
    RecordingBrain* other = Npc("Other", {0, 0, 30}, 1);
    player->transform().SetPosition({0, 0, 15});
    engine.RunFrame(1.0 / 60);

    const Vector3 eye{0, 1, 0};
    weapon->Fire(eye, {0, 1, 15}, &player->transform(), &shooter->transform());  // from inside his own box
    EXPECT_EQ(body->hitPoints, 75);
    EXPECT_EQ(weapon->targetHits, 1);

    player->transform().SetPosition({5, 0, 15});
    weapon->Fire(eye, {0, 1, 30}, &other->transform(), &shooter->transform());
    EXPECT_EQ(other->GetComponent<CharacterDamage>()->hitPoints, 75);
    EXPECT_EQ(other->hurtBy, &shooter->transform()) << "the brain learns who hurt it";
    EXPECT_FALSE(other->hurtByPlayer);

    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 8});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.3f});
    weapon->Fire(eye, {0, 1, 30}, &other->transform(), &shooter->transform());
    EXPECT_EQ(other->GetComponent<CharacterDamage>()->hitPoints, 75) << "cover stops the shot";
    EXPECT_EQ(weapon->shotsFired, 3);
    EXPECT_EQ(weapon->targetHits, 2);
}

TEST_F(NpcPartsTest, AKillingHitTellsTheBrainNothingAndAWaypointGroupTakesItsChildren) {
    RecordingBrain* npc = Npc("Npc", {0, 0, 0}, 2);
    auto* damage = npc->GetComponent<CharacterDamage>();
    damage->ApplyDamage(40, {}, {}, &player->transform(), true, false);
    EXPECT_EQ(npc->hurts, 1);
    EXPECT_TRUE(npc->hurtByPlayer);
    damage->ApplyDamage(60, {}, {}, &player->transform(), true, false);
    EXPECT_TRUE(damage->dead());
    EXPECT_EQ(npc->hurts, 1);

    GameObject* route = GameObject::Create("Route");
    for (int i = 0; i < 3; ++i) GameObject::Create("W" + std::to_string(i), &route->transform());
    auto* group = route->AddComponent<WaypointGroup>();
    engine.RunFrame(1.0 / 60);
    ASSERT_EQ(group->Count(), 3);
    EXPECT_EQ(group->At(2)->gameObject().name(), "W2");
    EXPECT_EQ(group->At(3), nullptr);
    EXPECT_EQ(group->IndexOf(group->At(1)), 1);
}

} // namespace

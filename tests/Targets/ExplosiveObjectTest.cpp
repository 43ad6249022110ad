// Explosives: the fuse, the blast's fall-off and its line of sight, chain reactions, the push on loose
// bodies, what each layer takes, the vehicle and drone kill events, removal and the pool; the
// breakable with a person behind it.
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/BreakableObject.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/ImpactEffects.h"
#include "Platform/FirstPerson/ObjectPool.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/MeshRenderer.h"
#include "Targets/BreakableWithPerson.h"
#include "Targets/ExplosiveObject.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Targets/Rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double step = 1.0 / 60;
constexpr int everything = LayerMask::Everything;

class ExplosiveTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* effectsObject = GameObject::Create("Effects");
    ImpactEffects* effects = effectsObject->AddComponent<ImpactEffects>();

    /// A 1-unit box on layer with an explosive of the defaults (the blast looking on every layer).
    ExplosiveObject* MakeExplosive(const std::string& name, const Vector3& position, int layer = 29) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>();
        object->AddComponent<MeshRenderer>();
        auto* explosive = object->AddComponent<ExplosiveObject>();
        explosive->impactEffects = effects;
        explosive->blastMask = everything;
        return explosive;
    }

    /// A person (layer 30) with hit points to spare, so each blast's damage can be read off them.
    QorvanCharacterDamage* MakePerson(const std::string& name, const Vector3& position) {
        GameObject* person = GameObject::Create(name);
        person->SetLayer(30);
        person->transform().SetPosition(position);
        person->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* damage = person->AddComponent<QorvanCharacterDamage>();
        damage->hitPoints = 1000;
        return damage;
    }

    GameObject* MakeWall(const Vector3& position, const Vector3& size) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition(position);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        return wall;
    }

    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / step)); frames > 0; --frames) engine.RunFrame(step);
    }
};

TEST_F(ExplosiveTest, ALethalHitWaitsTheFuseThenExplodesOnceWhateverComesAfter) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    Run(step);
    barrel->ApplyDamage(60);
    Run(1);
    EXPECT_FALSE(barrel->detonated());  // 40 hit points left

    barrel->ApplyDamage(40);
    EXPECT_TRUE(barrel->detonated());
    const double lethalAt = Time::time();
    barrel->ApplyDamage(500);  // after the lethal hit only the hit points drop
    EXPECT_FLOAT_EQ(barrel->hitPoints, -500);
    while (!barrel->exploded() && Time::time() - lethalAt < 1) Run(step);
    EXPECT_NEAR(Time::time() - lethalAt, barrel->damageDelay, step + 1e-6);
    EXPECT_EQ(effects->CountOf(ImpactKind::Explosion), 1);
    EXPECT_EQ(effects->effects.back().position, Vector3(0, 0, 0));
    EXPECT_FALSE(barrel->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(barrel->GetComponent<BoxCollider>()->enabled());

    barrel->ApplyDamage(100);
    Run(0.1);
    EXPECT_EQ(effects->CountOf(ImpactKind::Explosion), 1);
    // Not pooled, no sound playing: the object goes after the next sound check.
    Ref<GameObject> gone = &barrel->gameObject();
    Run(0.3);
    EXPECT_FALSE(gone);
}

TEST_F(ExplosiveTest, TheBlastFallsOffWithDistanceAndSkipsWhatWouldTakeLessThanOne) {
    struct Case {
        float distance;
        float damage;  // 0: skipped
    };
    const Case cases[] = {{0, 200}, {3.5f, 100}, {5.25f, 50}, {6.99f, 0}, {8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
        barrel->damageDelay = 0;
        QorvanCharacterDamage* person = MakePerson("Person", {c.distance, 0, 0});
        Run(step);
        barrel->ApplyDamage(100);
        EXPECT_NEAR(1000 - person->hitPoints, c.damage, 0.01f);
        // A person the blast reached is left tagged as flesh.
        EXPECT_EQ(person->gameObject().CompareTag("Flesh"), c.damage > 0);
        Destroy(&barrel->gameObject());
        Destroy(&person->gameObject());
        Run(step);
    }
}

TEST_F(ExplosiveTest, AWallBetweenTheBlastAndAPersonShieldsHim) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    barrel->damageDelay = 0;
    QorvanCharacterDamage* behind = MakePerson("Behind", {4, 0, 0});
    QorvanCharacterDamage* open = MakePerson("Open", {0, 0, 4});
    MakeWall({2, 0, 0}, {0.3f, 3, 3});
    Run(step);
    barrel->ApplyDamage(100);
    EXPECT_FLOAT_EQ(behind->hitPoints, 1000);
    EXPECT_NEAR(open->hitPoints, 1000 - 200 * (1 - 4.0f / 7), 0.01f);
}

TEST_F(ExplosiveTest, ExplosivesInEachOthersReachChainOnLayerZeroAndTwentyNine) {
    for (int layer : {0, 29}) {
        SCOPED_TRACE(layer);
        ExplosiveObject* first = MakeExplosive("First", {0, 0, 0}, layer);
        ExplosiveObject* second = MakeExplosive("Second", {3, 0, 0}, layer);
        ExplosiveObject* far = MakeExplosive("Far", {20, 0, 0}, layer);
        Run(step);
        first->ApplyDamage(100);
        while (!first->exploded()) Run(step);
        const double firstBlast = Time::time();
        // 200 x (1 - 3/7) = 114 is more than the second one's 100 hit points.
        EXPECT_TRUE(second->detonated());
        EXPECT_FALSE(second->exploded());
        while (!second->exploded() && Time::time() - firstBlast < 1) Run(step);
        EXPECT_NEAR(Time::time() - firstBlast, second->damageDelay, step + 1e-6);
        EXPECT_FALSE(far->detonated());
        Destroy(&far->gameObject());
        Run(1);
    }
}

TEST_F(ExplosiveTest, AFuselessRowGoesOffLinkByLinkWithinTheOneHit) {
    std::vector<ExplosiveObject*> row;
    for (int i = 0; i < 10; ++i) {
        row.push_back(MakeExplosive("Link" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)}));
        row.back()->damageDelay = 0;
    }
    Run(step);
    row.front()->ApplyDamage(100);
    for (const ExplosiveObject* link : row) EXPECT_TRUE(link->exploded()) << link->gameObject().name();
    EXPECT_EQ(effects->CountOf(ImpactKind::Explosion), 10);
}

TEST_F(ExplosiveTest, TheBlastPushesALooseBodyAwayAndUp) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    barrel->damageDelay = 0;
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({3, 0, 0});
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetMass(2);
    body->SetUseGravity(false);
    Run(step);
    barrel->ApplyDamage(100);
    EXPECT_GT(body->velocity().x, 1);
    EXPECT_GT(body->velocity().y, 0);
}

TEST_F(ExplosiveTest, EachLayerTakesTheBlastThroughItsOwnDamage) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    barrel->damageDelay = 0;

    GameObject* player = GameObject::Create("Player");
    player->SetLayer(11);
    player->transform().SetPosition({3.5f, 0, 0});
    player->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* controller = player->AddComponent<PlayerController>();
    controller->hitPoints = controller->maximumHitPoints = 1000;

    GameObject* npc = GameObject::Create("Npc");
    npc->SetLayer(13);
    npc->transform().SetPosition({-3.5f, 0, 0});
    npc->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* npcDamage = npc->AddComponent<CharacterDamage>();
    npcDamage->hitPoints = 1000;

    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0, 3.5f});
    crate->AddComponent<BoxCollider>();
    auto* breakable = crate->AddComponent<BreakableObject>();
    breakable->hitPoints = 1000;

    Run(step);
    barrel->ApplyDamage(100);
    EXPECT_NEAR(controller->hitPoints, 900, 0.01f);
    EXPECT_NEAR(npcDamage->hitPoints, 900, 0.01f);
    EXPECT_NEAR(breakable->hitPoints, 900, 0.01f);
}

TEST_F(ExplosiveTest, AVehicleOrADroneRaisesItsKillOnceHoweverManyBlastsReachIt) {
    int vehicles = 0, drones = 0;
    Connection onVehicle = ExplosiveObject::OnDetroyAllVehicles.Add([&] { ++vehicles; });
    Connection onDrone = ExplosiveObject::OnDroneDestroyed.Add([&] { ++drones; });

    GameObject* route = GameObject::Create("Route");
    route->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 0, 200}};
    GameObject* convoy = GameObject::Create("Jeep");
    auto* mover = convoy->AddComponent<PathMover>();
    mover->route = route->GetComponent<WaypointRoute>();
    mover->speed = 1;
    mover->onStart = true;
    ExplosiveObject* jeep = MakeExplosive("Body", {0, 0, 0}, 0);
    jeep->gameObject().transform().SetParent(&convoy->transform());
    jeep->CarEnemy = true;
    GameObject* wheel = GameObject::Create("Wheel", &jeep->transform());
    auto* spin = wheel->AddComponent<Rotate>();
    spin->rot = {1, 0, 0};
    spin->speed = 100;

    ExplosiveObject* drone = MakeExplosive("Drone", {0, 3, 1}, 0);
    drone->DroneEnemy = true;
    ExplosiveObject* barrels[] = {MakeExplosive("BarrelA", {2, 0, 0}), MakeExplosive("BarrelB", {-2, 0, 0})};
    Run(0.5);

    for (ExplosiveObject* barrel : barrels) barrel->ApplyDamage(100);
    jeep->ApplyDamage(100);
    Run(0.25);
    ASSERT_TRUE(jeep->exploded());
    // The wreck stops where it is, its wheels still, and keeps its mesh.
    EXPECT_TRUE(mover->isPaused());
    EXPECT_TRUE(spin->isStopped());
    EXPECT_TRUE(jeep->GetComponent<MeshRenderer>()->enabled());
    jeep->ApplyDamage(100);
    // The barrels' blasts set the drone off; the jeep's reaches it too.
    ASSERT_TRUE(drone->detonated());
    Run(0.2);
    ASSERT_TRUE(drone->exploded());
    EXPECT_TRUE(drone->GetComponent<MeshRenderer>()->enabled());
    drone->ApplyDamage(100);
    Run(1);
    EXPECT_EQ(vehicles, 1);
    EXPECT_EQ(drones, 1);
    ExplosiveObject::OnDetroyAllVehicles.Remove(onVehicle);
    ExplosiveObject::OnDroneDestroyed.Remove(onDrone);
}

TEST_F(ExplosiveTest, APooledExplosiveComesBackWholeAndExplodesAgain) {
    GameObject* poolObject = GameObject::Create("Pool");
    GameObject* original = GameObject::Create("Tank");
    original->AddComponent<BoxCollider>();
    original->AddComponent<MeshRenderer>();
    auto* template_ = original->AddComponent<ExplosiveObject>();
    template_->objectPoolIndex = 1;
    template_->hitPoints = 50;
    template_->impactEffects = effects;
    original->SetActive(false);
    auto* pool = poolObject->AddComponent<ObjectPool>();
    pool->pools = {PoolEntry{}, PoolEntry{original, 1}};
    pool->pools[0].count = 0;
    Run(step);

    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        GameObject* tank = pool->Spawn(1, {0, 0, 5}, Quaternions::identity);
        ASSERT_NE(tank, nullptr);
        auto* explosive = tank->GetComponent<ExplosiveObject>();
        Run(step);
        EXPECT_FLOAT_EQ(explosive->hitPoints, 50);
        explosive->ApplyDamage(80);
        Run(0.25);
        EXPECT_TRUE(explosive->exploded());
        EXPECT_FALSE(explosive->GetComponent<MeshRenderer>()->enabled());
        Run(0.5);
        EXPECT_FALSE(tank->activeSelf());
        EXPECT_EQ(pool->AvailableCount(1), 1);
        EXPECT_FALSE(explosive->detonated());
        EXPECT_FLOAT_EQ(explosive->hitPoints, 50);
        EXPECT_TRUE(explosive->GetComponent<MeshRenderer>()->enabled());
        EXPECT_TRUE(explosive->GetComponent<BoxCollider>()->enabled());
    }
    EXPECT_EQ(pool->MadeCount(1), 1);
    EXPECT_EQ(effects->CountOf(ImpactKind::Explosion), 2);
}

TEST_F(ExplosiveTest, TheObjectWaitsForItsSoundAndBulletTimeSlowsTheSound) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    barrel->damageDelay = 0;
    auto* source = barrel->gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(AudioClip::Generate("Blast", 8000, 1, [](double) { return 0.1f; }));
    Run(step);
    Time::SetTimeScale(0.08f);
    barrel->ApplyDamage(100);
    EXPECT_GE(source->pitch, 0.75f * 0.08f);
    EXPECT_LE(source->pitch, 0.08f);
    Time::SetTimeScale(1);
    source->pitch = 1;
    Ref<GameObject> object = &barrel->gameObject();
    Run(0.5);
    EXPECT_TRUE(object);  // the blast sound still plays
    Run(1);
    EXPECT_FALSE(object);
}

TEST_F(ExplosiveTest, ABlastNearTheGroundScorchesItOneHighUpDoesNot) {
    MakeWall({0, -0.5f, 0}, {40, 1, 40});  // the ground, its top at 0
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0.45f, 0});
    ExplosiveObject* drone = MakeExplosive("Drone", {10, 16, 0});
    barrel->damageDelay = drone->damageDelay = 0;
    Run(step);
    barrel->ApplyDamage(100);
    drone->ApplyDamage(100);
    ASSERT_EQ(effects->CountOf(ImpactKind::Explosion), 2);
    ASSERT_EQ(effects->CountOf(ImpactKind::Scorch), 1);
    std::vector<SurfaceMark> marks;
    effects->CollectMarks(Time::time(), marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].position.y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(marks[0].size, effects->scorchSize);
    marks.clear();
    effects->CollectMarks(Time::time() + effects->scorchLifetime + 1, marks);
    EXPECT_TRUE(marks.empty());
}

TEST_F(ExplosiveTest, BulletMarksOnAnExplosiveGoWithIt) {
    ExplosiveObject* barrel = MakeExplosive("Barrel", {0, 0, 0});
    barrel->damageDelay = 0;
    GameObject* wall = MakeWall({0, 0, 10}, {4, 4, 0.5f});
    Run(step);
    for (Vector3 from : {Vector3(0, 0, -5), Vector3(0, 0, 5)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, Vector3(0, 0, 1), hit, 20));
        effects->BulletMark(hit, false);
    }
    ASSERT_EQ(effects->CountOf(ImpactKind::BulletMark), 2);
    barrel->ApplyDamage(100);
    Run(0.5);
    ASSERT_EQ(effects->CountOf(ImpactKind::BulletMark), 1);
    EXPECT_EQ(effects->effects.front().surface.Get(), wall);
}

TEST_F(ExplosiveTest, ACrateWithAPersonBehindReportsABodyShotOnHimThenBreaks) {
    GameObject* man = GameObject::Create("Man");
    GameObject* pieces = GameObject::Create("Pieces");
    pieces->SetActive(false);
    GameObject* crateObject = GameObject::Create("Crate");
    crateObject->transform().SetPosition({0, 0, 10});
    crateObject->AddComponent<BoxCollider>();
    auto* crate = crateObject->AddComponent<BreakableWithPerson>();
    crate->enemy = &man->transform();
    crate->brokenTemplate = pieces;
    EXPECT_FLOAT_EQ(crate->hitPoints, 150);
    std::vector<std::string> reports;
    Connection onHit = BreakableWithPerson::OnEnemyHit.Add(
        [&](Transform* who, bool head, bool body, Vector3 direction, Vector3 from) {
            reports.push_back(who->gameObject().name() + (head ? " head" : "") + (body ? " body" : ""));
            EXPECT_EQ(direction, Vector3(0, 0, 0));
            EXPECT_EQ(from, Vector3(0, 0, 0));
        });
    Ref<GameObject> standing = crateObject;
    Run(step);
    crate->ApplyDamage(100);
    Run(step);
    EXPECT_TRUE(standing);
    crate->ApplyDamage(100);
    Run(step);
    BreakableWithPerson::OnEnemyHit.Remove(onHit);
    EXPECT_EQ(reports, (std::vector<std::string>{"Man body", "Man body"}));
    EXPECT_FALSE(standing);
    GameObject* copy = GameObject::Find("Pieces(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), Vector3(0, 0, 10));
}

} // namespace

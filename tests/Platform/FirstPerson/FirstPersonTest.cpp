// The first-person kit: the player's hit points, death and zoom, the iron sights' field of view,
// the weapon list's selection and switch, impact effects and their lifetimes, the object pool,
// ejected shells, the walker's movement, and a rig written in scene data.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

#include "Support/VectorMatchers.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

/// A weapon as the kit sees it: counts the calls it gets.
class KitTestWeapon final : public Component, public FirstPersonWeapon {
public:
    float zoomFov = 20;
    int awakeCalls = 0;
    int initializeCalls = 0;
    int cancelCalls = 0;
    bool switchingAtInitialize = false;

    void Bind(Binder& binder) override { binder("zoomFov", zoomFov); }
    void Awake() override { ++awakeCalls; }
    void InitializeWeapon() override {
        ++initializeCalls;
        if (const auto* list = GetComponentInParent<WeaponList>(true)) switchingAtInitialize = list->switching;
    }
    void CancelWeaponPull() override { ++cancelCalls; }
    float ZoomFieldOfView() const override { return zoomFov; }
};
SNIPER_COMPONENT(KitTestWeapon);

/// The player's inputs, set by the test.
class KitTestInput final : public Component, public FirstPersonInput {
public:
    Vector2 move{0, 0};
    bool zoom = false, sprint = false, crouch = false, prone = false, jump = false;

    Vector2 MoveInput() const override { return move; }
    bool ZoomHeld() const override { return zoom; }
    bool SprintHeld() const override { return sprint; }
    bool CrouchHeld() const override { return crouch; }
    bool ProneHeld() const override { return prone; }
    bool JumpPressed() const override { return jump; }
};
SNIPER_COMPONENT(KitTestInput);

/// Counts its wake-ups, to tell which copies have been taken.
class WakeCounter final : public Component {
public:
    int awakeCalls = 0;
    void Awake() override { ++awakeCalls; }
};
SNIPER_COMPONENT(WakeCounter);

using TestSupport::Near;
using TestSupport::Text;

/// A player rig as a gameplay scene holds it:
///   Rig / Player (input, controller, walker)
///       / Camera (main camera) / Holder (iron sights, weapon list) / Weapon0..N
struct Rig {
    GameObject* root = nullptr;
    KitTestInput* input = nullptr;
    PlayerController* controller = nullptr;
    PlayerWalker* walker = nullptr;
    Camera* camera = nullptr;
    IronSights* sights = nullptr;
    WeaponList* list = nullptr;
    std::vector<KitTestWeapon*> weapons;
};

class FirstPersonTest : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 64;

    Engine engine;

    void Run(double seconds) {
        for (long i = std::lround(seconds / frame); i > 0; --i) engine.RunFrame(frame);
    }

    /// Built inactive and then switched on, as a loaded scene comes alive.
    static Rig MakeRig(int weaponCount = 3, int firstWeapon = 0, bool withInput = true) {
        Rig rig;
        rig.root = GameObject::Create("Rig");
        rig.root->SetActive(false);
        GameObject* player = GameObject::Create("Player", &rig.root->transform());
        if (withInput) rig.input = player->AddComponent<KitTestInput>();
        rig.controller = player->AddComponent<PlayerController>();
        rig.walker = player->AddComponent<PlayerWalker>();
        GameObject* cameraObject = GameObject::Create("Camera", &rig.root->transform());
        cameraObject->SetTag("MainCamera");
        rig.camera = cameraObject->AddComponent<Camera>();
        GameObject* holder = GameObject::Create("Holder", &cameraObject->transform());
        rig.sights = holder->AddComponent<IronSights>();
        rig.list = holder->AddComponent<WeaponList>();
        rig.list->firstWeapon = firstWeapon;
        for (int i = 0; i < weaponCount; ++i) {
            GameObject* weapon = GameObject::Create("Weapon" + std::to_string(i), &holder->transform());
            rig.weapons.push_back(weapon->AddComponent<KitTestWeapon>());
            rig.list->weapons.push_back(weapon);
        }
        rig.root->SetActive(true);
        return rig;
    }

    static int ActiveWeapons(const Rig& rig) {
        int count = 0;
        for (const KitTestWeapon* weapon : rig.weapons) count += weapon->gameObject().activeSelf() ? 1 : 0;
        return count;
    }
};

// ---- player controller ----

struct DamageCase {
    const char* name;
    bool invulnerable;
    std::vector<float> damages;
    float hitPointsAfter;
    std::vector<float> fills;  // what each raise of onPlayerHit carried
    int deaths;
};

TEST_F(FirstPersonTest, DamageLowersHitPointsReportsTheFillAndKillsOnceAtZero) {
    const DamageCase cases[] = {
        {"hits", false, {25, 50}, 25, {0.75f, 0.25f}, 0},
        {"no damage", false, {0, -10}, 100, {}, 0},
        {"invulnerable", true, {40, 500}, 100, {}, 0},
        {"overkill", false, {500}, 0, {0}, 1},
        {"dead stays dead", false, {60, 40, 30}, 0, {0.4f, 0}, 1},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* player = GameObject::Create("Player")->AddComponent<PlayerController>();
        player->invulnerable = c.invulnerable;
        std::vector<float> fills;
        int deaths = 0, wiredDeaths = 0;
        ScopedConnection hit(PlayerController::onPlayerHit,
                             PlayerController::onPlayerHit.Add([&](float fill) { fills.push_back(fill); }));
        ScopedConnection death(PlayerController::onPlayerDeath, PlayerController::onPlayerDeath.Add([&] { ++deaths; }));
        player->onDie.AddListener([&] { ++wiredDeaths; });

        for (float damage : c.damages) player->ApplyDamage(damage, nullptr, false);

        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPointsAfter);
        ASSERT_EQ(fills.size(), c.fills.size());
        for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_FLOAT_EQ(fills[i], c.fills[i]);
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(wiredDeaths, c.deaths);
        EXPECT_EQ(player->dead(), c.deaths > 0);
    }
}

TEST_F(FirstPersonTest, FillIsMeasuredAgainstTheMaximum) {
    auto* player = GameObject::Create("Player")->AddComponent<PlayerController>();
    player->maximumHitPoints = 200;
    player->hitPoints = 150;
    float fill = -1;
    ScopedConnection hit(PlayerController::onPlayerHit, PlayerController::onPlayerHit.Add([&](float f) { fill = f; }));
    player->ApplyDamage(50);
    EXPECT_FLOAT_EQ(fill, 0.5f);
}

// ---- iron sights and zoom ----

TEST_F(FirstPersonTest, IronSightsEaseTheFieldOfViewToTheWeaponsZoomAndBack) {
    Rig rig = MakeRig(3, 1);
    rig.weapons[1]->zoomFov = 20;
    Run(frame);
    ASSERT_FLOAT_EQ(rig.camera->fieldOfView, 60);

    rig.input->zoom = true;
    float last = rig.camera->fieldOfView;
    for (int i = 0; i < 64; ++i) {
        Run(frame);
        ASSERT_TRUE(rig.controller->zoomed);
        ASSERT_LE(rig.camera->fieldOfView, last) << "frame " << i;
        ASSERT_GE(rig.camera->fieldOfView, 20);
        last = rig.camera->fieldOfView;
    }
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 20);

    rig.input->zoom = false;
    Run(frame * 4);
    EXPECT_FALSE(rig.controller->zoomed);
    EXPECT_GT(rig.camera->fieldOfView, 20);
    EXPECT_LT(rig.camera->fieldOfView, 60);
    Run(1);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60);
}

TEST_F(FirstPersonTest, ZoomIsRefusedWhileReloadingSwitchingOrDead) {
    Rig rig = MakeRig(3, 0);
    Run(frame);
    rig.input->zoom = true;

    rig.sights->reloading = true;
    Run(0.5);
    EXPECT_FALSE(rig.controller->zoomed);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60);
    rig.sights->reloading = false;
    Run(frame);
    EXPECT_TRUE(rig.controller->zoomed);

    rig.list->SelectWeapon(2);
    Run(frame);
    EXPECT_FALSE(rig.controller->zoomed);
    Run(rig.list->switchTime + frame);
    EXPECT_TRUE(rig.controller->zoomed);

    rig.controller->ApplyDamage(1000);
    Run(frame);
    EXPECT_FALSE(rig.controller->zoomed);
}

TEST_F(FirstPersonTest, WithoutAnInputComponentTheZoomedFlagIsLeftToWhoeverSetsIt) {
    Rig rig = MakeRig(2, 1, false);
    Run(frame);
    rig.controller->zoomed = true;
    Run(2);
    EXPECT_TRUE(rig.controller->zoomed);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 20);
}

// ---- weapon list ----

TEST_F(FirstPersonTest, WeaponListKeepsOneWeaponActiveAndInitialisesEachSelection) {
    Rig rig = MakeRig(3, 1);
    // Until the list starts, every weapon is put away and none has woken.
    EXPECT_EQ(ActiveWeapons(rig), 0);
    for (const KitTestWeapon* weapon : rig.weapons) EXPECT_EQ(weapon->awakeCalls, 0);

    Run(frame);
    EXPECT_EQ(rig.list->currentWeapon, 1);
    EXPECT_EQ(rig.list->CurrentWeapon(), rig.weapons[1]);
    EXPECT_EQ(ActiveWeapons(rig), 1);
    EXPECT_TRUE(rig.weapons[1]->gameObject().activeSelf());
    EXPECT_EQ(rig.weapons[1]->initializeCalls, 1);
    EXPECT_FALSE(rig.weapons[1]->switchingAtInitialize) << "the first selection is no switch";
    EXPECT_FALSE(rig.list->switching);
    EXPECT_EQ(rig.weapons[0]->awakeCalls, 0);
    EXPECT_EQ(rig.weapons[2]->awakeCalls, 0);

    rig.list->SelectWeapon(2);
    EXPECT_EQ(ActiveWeapons(rig), 1);
    EXPECT_TRUE(rig.weapons[2]->gameObject().activeSelf());
    EXPECT_EQ(rig.weapons[1]->cancelCalls, 1);
    EXPECT_EQ(rig.weapons[2]->initializeCalls, 1);
    EXPECT_TRUE(rig.weapons[2]->switchingAtInitialize);
    EXPECT_TRUE(rig.list->switching);
    Run(rig.list->switchTime - 0.1);
    EXPECT_TRUE(rig.list->switching);
    Run(0.15);
    EXPECT_FALSE(rig.list->switching);

    const std::size_t logged = Log::CountContaining("no weapon slot 7");
    rig.list->SelectWeapon(2);
    rig.list->SelectWeapon(7);
    EXPECT_EQ(rig.weapons[2]->initializeCalls, 1);
    EXPECT_EQ(rig.list->currentWeapon, 2);
    EXPECT_FALSE(rig.list->switching);
    EXPECT_EQ(Log::CountContaining("no weapon slot 7"), logged + 1);
}

TEST_F(FirstPersonTest, ASwitchDuringASwitchRestartsTheDraw) {
    Rig rig = MakeRig(3, 0);
    Run(frame);
    rig.list->SelectWeapon(1);
    Run(rig.list->switchTime * 0.75);
    rig.list->SelectWeapon(2);
    Run(rig.list->switchTime * 0.75);
    EXPECT_TRUE(rig.list->switching);
    Run(rig.list->switchTime * 0.5);
    EXPECT_FALSE(rig.list->switching);
    EXPECT_EQ(ActiveWeapons(rig), 1);
}

// ---- impact effects ----

TEST_F(FirstPersonTest, EffectsAreRecordedAndTheirObjectsDestroyedAfterTheirLifetime) {
    Ref<GameObject> puff = GameObject::Create("Puff");
    Ref<GameObject> hole = GameObject::Create("Hole");
    Ref<GameObject> blood = GameObject::Create("Blood");
    // Kept inactive, as templates are.
    for (GameObject* original : {puff.Get(), hole.Get(), blood.Get()}) original->SetActive(false);
    auto* effects = GameObject::Create("Effects")->AddComponent<ImpactEffects>();
    effects->impactTemplate = puff;
    effects->bulletMarkTemplate = hole;
    effects->fleshImpactTemplate = blood;

    effects->ImpactEffect(nullptr, {1, 0, 0}, false, false, {0, 1, 0});
    RaycastHit wall;
    wall.point = {2, 0, 0};
    wall.normal = {0, 0, -1};
    effects->BulletMark(wall, false);
    effects->BulletMark(wall, true);  // a blow leaves no hole
    effects->Tracer({0, 0, 2}, {0, 1, 0}, 50, 0, true);
    effects->Explosion({3, 0, 0});
    GameObject* deer = GameObject::Create("Deer");
    deer->SetTag("Flesh");
    effects->ImpactEffect(deer->AddComponent<BoxCollider>(), {4, 0, 0}, false, false, {1, 0, 0});

    ASSERT_EQ(effects->effects.size(), 5u);
    const ImpactRecord& impact = effects->effects[0];
    const ImpactRecord& mark = effects->effects[1];
    const ImpactRecord& tracer = effects->effects[2];
    const ImpactRecord& blast = effects->effects[3];
    const ImpactRecord& flesh = effects->effects[4];
    EXPECT_EQ(impact.kind, ImpactKind::Impact);
    EXPECT_EQ(mark.kind, ImpactKind::BulletMark);
    EXPECT_EQ(tracer.kind, ImpactKind::Tracer);
    EXPECT_EQ(blast.kind, ImpactKind::Explosion);
    EXPECT_TRUE(Near(mark.position, {2, 0, 0}));
    EXPECT_TRUE(Near(mark.normal, {0, 0, -1}));
    EXPECT_TRUE(Near(tracer.position, {0, 1, 0}));
    EXPECT_TRUE(Near(tracer.normal, {0, 0, 1}));
    EXPECT_FLOAT_EQ(tracer.distance, 50);
    EXPECT_FALSE(tracer.object) << "no tracer template: nothing made";
    EXPECT_FALSE(blast.object);
    EXPECT_FALSE(impact.flesh);
    EXPECT_TRUE(flesh.flesh);
    EXPECT_EQ(effects->CountOf(ImpactKind::Impact), 2);

    // Copies of the templates, placed, facing along the normal and alive.
    ASSERT_TRUE(impact.object && mark.object && flesh.object);
    EXPECT_TRUE(impact.object->activeInHierarchy());
    EXPECT_TRUE(Near(impact.object->transform().position(), {1, 0, 0}));
    EXPECT_TRUE(Near(impact.object->transform().forward(), {0, 1, 0}));
    EXPECT_TRUE(Near(mark.object->transform().forward(), {0, 0, -1}));
    EXPECT_EQ(flesh.object->name(), "Blood(Clone)");

    Run(effects->impactLifetime + 0.1);
    EXPECT_FALSE(impact.object);
    EXPECT_FALSE(flesh.object);
    EXPECT_TRUE(mark.object);
    Run(effects->bulletMarkLifetime);
    EXPECT_FALSE(mark.object);
    EXPECT_TRUE(puff && hole && blood) << "the templates themselves stay";
}

TEST_F(FirstPersonTest, OnlyTheNewestEffectsAreKept) {
    auto* effects = GameObject::Create("Effects")->AddComponent<ImpactEffects>();
    effects->maxRecords = 3;
    for (int i = 0; i < 5; ++i) effects->Explosion({static_cast<float>(i), 0, 0});
    ASSERT_EQ(effects->effects.size(), 3u);
    EXPECT_FLOAT_EQ(effects->effects.front().position.x, 2);
    EXPECT_FLOAT_EQ(effects->effects.back().position.x, 4);
}

TEST_F(FirstPersonTest, NoBulletMarkOnATrigger) {
    auto* effects = GameObject::Create("Effects")->AddComponent<ImpactEffects>();
    auto* zone = GameObject::Create("Zone")->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    RaycastHit hit;
    hit.collider = zone;
    effects->BulletMark(hit, false);
    EXPECT_TRUE(effects->effects.empty());
}

// ---- object pool ----

class ObjectPoolTest : public FirstPersonTest {
protected:
    /// A pool whose place 0 is left empty (the callers' "not pooled") and place 1 holds template.
    static ObjectPool* MakePool(GameObject* original, int count) {
        GameObject* object = GameObject::Create("Object Pool");
        object->SetActive(false);
        auto* pool = object->AddComponent<ObjectPool>();
        pool->pools.resize(2);
        pool->pools[1].objectTemplate = original;
        pool->pools[1].count = count;
        object->SetActive(true);
        return pool;
    }
};

TEST_F(ObjectPoolTest, MakesCopiesUpFrontReusesReturnedOnesAndGrowsWhenEmpty) {
    GameObject* original = GameObject::Create("Bullet");
    original->AddComponent<WakeCounter>();
    ObjectPool* pool = MakePool(original, 2);
    EXPECT_EQ(ObjectPool::Current(), pool);
    EXPECT_EQ(pool->MadeCount(1), 2);
    EXPECT_EQ(pool->AvailableCount(1), 2);
    ASSERT_EQ(pool->transform().childCount(), 2u);
    for (Transform* child : pool->transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
        EXPECT_EQ(child->GetComponent<WakeCounter>()->awakeCalls, 0) << "a copy wakes when it is first taken";
    }

    GameObject* a = pool->Spawn(1, {1, 2, 3}, Quaternions::FromEuler({0, 90, 0}));
    GameObject* b = pool->Spawn(1, {0, 0, 0}, Quaternions::identity);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<WakeCounter>()->awakeCalls, 1);
    EXPECT_TRUE(Near(a->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(a->transform().forward(), {1, 0, 0}));
    EXPECT_EQ(pool->AvailableCount(1), 0);
    GameObject* c = pool->Spawn(1, {0, 0, 0}, Quaternions::identity);
    ASSERT_TRUE(c);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->MadeCount(1), 3);

    b->transform().SetParent(nullptr);
    EXPECT_TRUE(pool->Return(b));
    EXPECT_TRUE(pool->Return(b)) << "a second return changes nothing";
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->AvailableCount(1), 1);
    EXPECT_EQ(pool->Spawn(1, {5, 0, 0}, Quaternions::identity), b);
    EXPECT_EQ(b->GetComponent<WakeCounter>()->awakeCalls, 1) << "woken once, enabled again";
    EXPECT_EQ(pool->MadeCount(1), 3);
}

TEST_F(ObjectPoolTest, RefusesStrangersAndUnknownPools) {
    ObjectPool* pool = MakePool(GameObject::Create("Bullet"), 1);
    GameObject* stranger = GameObject::Create("Stranger");
    const std::size_t logged = Log::CountContaining("no template for pool");
    EXPECT_FALSE(pool->Return(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(pool->Spawn(0, {0, 0, 0}, Quaternions::identity), nullptr);
    EXPECT_EQ(pool->Spawn(2, {0, 0, 0}, Quaternions::identity), nullptr);
    EXPECT_EQ(Log::CountContaining("no template for pool"), logged + 2);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsReplaced) {
    ObjectPool* pool = MakePool(GameObject::Create("Bullet"), 1);
    GameObject* copy = pool->Spawn(1, {0, 0, 0}, Quaternions::identity);
    pool->Return(copy);
    Destroy(copy);
    Run(frame);
    GameObject* next = pool->Spawn(1, {0, 0, 0}, Quaternions::identity);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->activeInHierarchy());
}

// ---- ejected shells ----

struct ShellCase {
    const char* name;
    bool withBody;
    bool pooled;
};

TEST_F(ObjectPoolTest, AShellFliesAndGoesBackAfterItsLifetime) {
    for (const ShellCase c : {ShellCase{"ballistic", false, true}, ShellCase{"physical body", true, true},
                              ShellCase{"not pooled", false, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* original = GameObject::Create("Shell");
        original->SetActive(false);
        auto* settings = original->AddComponent<EjectedShell>();
        settings->lifetime = 0.5f;
        if (c.withBody) {
            original->AddComponent<SphereCollider>()->SetRadius(0.01f);
            original->AddComponent<Rigidbody>()->SetMass(0.01f);
        }
        ObjectPool* pool = MakePool(original, 1);
        Ref<GameObject> shell = c.pooled ? pool->Spawn(1, {0, 1, 0}, Quaternions::identity) : Instantiate(*original);
        ASSERT_TRUE(shell);
        shell->SetActive(true);
        shell->transform().SetPosition({0, 1, 0});
        shell->GetComponent<EjectedShell>()->Eject({2, 3, 0});

        Run(0.25);
        ASSERT_TRUE(shell);
        EXPECT_TRUE(shell->activeInHierarchy());
        EXPECT_TRUE(shell->GetComponent<EjectedShell>()->ejected());
        const Vector3 flown = shell->transform().position();
        EXPECT_NEAR(flown.x, 0.5f, 0.05f) << Text(flown);
        EXPECT_NEAR(flown.y, 1 + 0.75f - 0.5f * 9.81f * 0.0625f, 0.08f) << Text(flown);

        Run(0.3);
        if (c.pooled) {
            ASSERT_TRUE(shell);
            EXPECT_FALSE(shell->activeSelf());
            EXPECT_EQ(pool->AvailableCount(1), 1);
            EXPECT_FALSE(shell->GetComponent<EjectedShell>()->ejected());
        } else {
            EXPECT_FALSE(shell) << "a shell from no pool is destroyed";
        }
        Destroy(&pool->gameObject());
        Destroy(original);
        Run(frame);
    }
}

// ---- walker ----

struct WalkCase {
    const char* name;
    Vector2 move;
    bool sprint, crouch, prone;
    Vector3 expectedStep;  // in one second, heading +X (right is -Z)
    bool sprinting;
};

TEST_F(FirstPersonTest, WalkerMovesAlongTheLooksHeadingAtThePosturesSpeed) {
    const WalkCase cases[] = {
        {"walk", {0, 1}, false, false, false, {4, 0, 0}, false},
        {"sprint", {0, 1}, true, false, false, {8, 0, 0}, true},
        {"sprint sideways is a walk", {1, 0}, true, false, false, {0, 0, -4}, false},
        {"back", {0, -1}, false, false, false, {-4, 0, 0}, false},
        {"crouched sprint", {0, 1}, true, true, false, {2, 0, 0}, false},
        {"prone", {0, 1}, false, true, true, {1, 0, 0}, false},
        {"diagonal is no faster", {1, 1}, false, false, false, {4 * 0.70710678f, 0, -4 * 0.70710678f}, false},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig = MakeRig(1);
        rig.camera->transform().SetEulerAngles({30, 90, 0});  // looking down a little, turned right
        rig.input->move = c.move;
        rig.input->sprint = c.sprint;
        rig.input->crouch = c.crouch;
        rig.input->prone = c.prone;
        const Vector3 start = rig.walker->transform().position();
        Run(1);
        EXPECT_TRUE(Near(rig.walker->transform().position() - start, c.expectedStep, 0.02f));
        EXPECT_TRUE(rig.walker->moving);
        EXPECT_EQ(rig.walker->sprinting, c.sprinting);
        EXPECT_EQ(rig.walker->prone, c.prone);
        EXPECT_EQ(rig.walker->crouched, c.crouch && !c.prone);
        EXPECT_FLOAT_EQ(rig.walker->inputX, c.move.x / std::max(1.0f, glm::length(c.move)));
        Destroy(rig.root);
        Run(frame);
    }
}

TEST_F(FirstPersonTest, WalkerStandsOnTheGroundAndLandsBackAfterAJump) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.75f, 0});
    ground->transform().SetLocalScale({100, 1, 100});
    ground->AddComponent<BoxCollider>();  // top at -0.25
    Rig rig = MakeRig(1);
    Run(frame);
    EXPECT_NEAR(rig.walker->transform().position().y, -0.25f, 1e-3f) << "steps down onto the ground";
    EXPECT_TRUE(rig.walker->grounded);

    rig.input->jump = true;
    Run(frame);
    rig.input->jump = false;
    EXPECT_TRUE(rig.walker->jumping);
    EXPECT_FALSE(rig.walker->grounded);
    float highest = -1;
    bool fell = false;
    for (int i = 0; i < 128 && !rig.walker->grounded; ++i) {
        Run(frame);
        highest = std::max(highest, rig.walker->transform().position().y);
        fell = fell || rig.walker->fallingDistance > 0.5f;
    }
    EXPECT_TRUE(rig.walker->grounded);
    EXPECT_FALSE(rig.walker->jumping);
    EXPECT_GT(highest, 0.7f);  // 4.5² / (2 × 9.81) ≈ 1.03 above the ground
    EXPECT_TRUE(fell);
    EXPECT_FLOAT_EQ(rig.walker->fallingDistance, 0);
    EXPECT_NEAR(rig.walker->transform().position().y, -0.25f, 1e-3f);
}

TEST_F(FirstPersonTest, ADeadPlayerStandsStill) {
    Rig rig = MakeRig(1);
    rig.input->move = {0, 1};
    rig.controller->ApplyDamage(rig.controller->hitPoints);
    Run(0.5);
    EXPECT_TRUE(Near(rig.walker->transform().position(), {0, 0, 0}));
    EXPECT_FALSE(rig.walker->moving);
}

// ---- scene data ----

using TestSupport::TempFolder;

constexpr const char* rigScene = R"({
  "objects": [
    {"name": "Object Pool", "components": [{"type": "ObjectPool",
      "pools": [{"objectTemplate": null, "count": 0}, {"objectTemplate": "template:prefabs/Shell.json", "count": 3}]}]},
    {"name": "Rig", "children": [
      {"name": "Player", "tag": "Player", "layer": 11, "components": [
        {"type": "PlayerController", "hitPoints": 80, "maximumHitPoints": 120,
         "weaponCamera": "/Rig/Camera/WeaponCamera",
         "crosshairNormal": "/Rig/Crosshair", "weaponObj": "/Rig/Camera/Holder"},
        {"type": "PlayerWalker", "walkSpeed": 3, "lookTransform": "/Rig/Camera"}]},
      {"name": "Crosshair"},
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}], "children": [
        {"name": "WeaponCamera"},
        {"name": "Holder", "components": [
          {"type": "IronSights", "defaultFov": 50},
          {"type": "WeaponList", "weapons": [null, "/Rig/Camera/Holder/Rifle"], "firstWeapon": 1, "switchTime": 0.25},
          {"type": "ImpactEffects", "impactTemplate": "template:prefabs/Puff.json", "impactLifetime": 2}],
         "children": [{"name": "Rifle", "components": [{"type": "KitTestWeapon", "zoomFov": 15}]}]}
      ]}
    ]}
  ]
})";

TEST(FirstPersonSceneTest, ARigWrittenInSceneDataFindsItsPieces) {
    TempFolder assets;
    assets.Write("scenes/Rig.json", rigScene);
    assets.Write("prefabs/Shell.json",
                 R"({"object": {"name": "Shell", "components": [{"type": "EjectedShell", "lifetime": 3}]}})");
    assets.Write("prefabs/Puff.json", R"({"object": {"name": "Puff"}})");
    Engine::Options options;
    options.assetRoot = assets.root.string();
    Engine engine(options);
    ASSERT_EQ(engine.scenes.LoadNow("Rig"), "");
    engine.RunFrame(1.0 / 60);

    auto* player = GameObject::Find("/Rig/Player")->GetComponent<PlayerController>();
    auto* holder = GameObject::Find("/Rig/Camera/Holder");
    ASSERT_TRUE(player && holder);
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
    EXPECT_FLOAT_EQ(player->healthFill(), 80.0f / 120);
    EXPECT_EQ(player->weaponCamera.Get(), GameObject::Find("/Rig/Camera/WeaponCamera"));
    EXPECT_EQ(player->weaponObj.Get(), holder);
    // References not written are found in the rig.
    EXPECT_EQ(player->walker.Get(), player->GetComponent<PlayerWalker>());
    EXPECT_EQ(player->ironSights.Get(), holder->GetComponent<IronSights>());
    EXPECT_EQ(player->weaponList.Get(), holder->GetComponent<WeaponList>());
    EXPECT_EQ(player->impactEffects.Get(), holder->GetComponent<ImpactEffects>());
    EXPECT_EQ(holder->GetComponent<IronSights>()->mainCamera.Get(), Camera::main());
    EXPECT_FLOAT_EQ(player->walker->walkSpeed, 3);

    WeaponList* list = player->weaponList.Get();
    ASSERT_EQ(list->WeaponCount(), 2);
    EXPECT_FALSE(list->weapons[0]);
    EXPECT_EQ(list->currentWeapon, 1);
    EXPECT_TRUE(GameObject::Find("/Rig/Camera/Holder/Rifle"));
    ASSERT_TRUE(list->CurrentWeapon());
    EXPECT_FLOAT_EQ(list->CurrentWeapon()->ZoomFieldOfView(), 15);

    player->UpdateCrosshair(true);
    EXPECT_FALSE(player->crosshairNormal->activeSelf());

    ObjectPool* pool = ObjectPool::Current();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->MadeCount(1), 3);
    GameObject* shell = pool->Spawn(1, {0, 0, 0}, Quaternions::identity);
    ASSERT_TRUE(shell && shell->GetComponent<EjectedShell>());
    EXPECT_FLOAT_EQ(shell->GetComponent<EjectedShell>()->lifetime, 3);

    auto* effects = holder->GetComponent<ImpactEffects>();
    effects->ImpactEffect(nullptr, {0, 0, 5}, false, false, {0, 0, -1});
    ASSERT_TRUE(effects->effects.back().object);
    EXPECT_EQ(effects->effects.back().object->name(), "Puff(Clone)");
}

} // namespace

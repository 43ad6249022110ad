// Scope aids and enemy laser sights: the crosshair's colour and sound per target, the laser sight's
// converge time and kill, the laser beam's points and end effect, the line between two objects.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/Outline.h"
#include "Platform/Render/ParticleSystem.h"
#include "Weapons/ChangeCrossHair.h"
#include "Menus/Session/CrossHairSound.h"
#include "Weapons/LaserBeam.h"
#include "Weapons/LaserScope.h"
#include "Weapons/SniperLineDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double frameStep = 1.0 / 60.0;

/// Counts the aim sounds the crosshair asks for.
class CountingPrick final : public Component, public CrossHairSound {
public:
    int pricks = 0;
    void Awake() override { RegisterAsCrossHairSound(); }
    void CrossHairPrick() override { ++pricks; }
};
SNIPER_COMPONENT(CountingPrick);

const Color red{1, 0, 0, 1};
const Color green = Outline::faintGreen;  // the resting colour the aim aid returns to

GameObject* Box(const std::string& name, const Vector3& position, int layer, const Vector3& size = {1, 1, 1}) {
    GameObject* box = GameObject::Create(name);
    box->transform().SetPosition(position);
    box->SetLayer(layer);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return box;
}

// ---- the crosshair ----

/// The scope camera at the origin looking along +Z, the player controller, and two animals 20 m off
/// (to the left and to the right), each a body under a root that carries the outline.
class CrossHairTest : public ::testing::Test {
protected:
    Engine engine;
    PlayerController* player = GameObject::Create("Player")->AddComponent<PlayerController>();
    CountingPrick* sound = GameObject::Create("Sounds")->AddComponent<CountingPrick>();
    GameObject* scope = GameObject::Create("ScopeCamera");
    ChangeCrossHair* crossHair = nullptr;
    Outline* left = nullptr;
    Outline* right = nullptr;

    CrossHairTest() {
        scope->AddComponent<Camera>();
        crossHair = scope->AddComponent<ChangeCrossHair>();
        crossHair->playerController = player;
        left = Animal("Left", {-5, 0, 20});
        right = Animal("Right", {5, 0, 20});
        engine.RunFrame(frameStep);
    }
    Outline* Animal(const std::string& name, const Vector3& position) {
        GameObject* root = GameObject::Create(name);
        auto* outline = root->AddComponent<Outline>();
        outline->OutlineColor = green;
        GameObject* body = Box(name + "Body", position, 15, {2, 2, 2});
        body->transform().SetParent(&root->transform());
        return outline;
    }
    void AimAt(const Vector3& point) {
        scope->transform().LookAt(point);
        engine.RunFrame(frameStep);
        engine.RunFrame(frameStep);
    }
};

TEST_F(CrossHairTest, AnAnimalUnderTheCentreTurnsRedWithOneSoundAndTheCrosshairShowsTheTarget) {
    AimAt({-5, 0, 20});
    EXPECT_TRUE(crossHair->isEnemyDetected);
    EXPECT_TRUE(player->crosshairOnTarget);
    EXPECT_EQ(left->OutlineColor, red);
    EXPECT_EQ(sound->pricks, 1);
    AimAt({-4.8f, 0.2f, 20});  // still on it
    EXPECT_EQ(sound->pricks, 1);
}

TEST_F(CrossHairTest, SceneryInFrontOfAnAnimalIsNoAim) {
    Box("Wall", {2.5f, 0, 10}, 0, {3, 3, 0.5f});  // across the line of sight
    AimAt({5, 0, 20});
    EXPECT_FALSE(crossHair->isEnemyDetected);
    EXPECT_FALSE(player->crosshairOnTarget);
    EXPECT_EQ(right->OutlineColor, green);
    EXPECT_EQ(sound->pricks, 0);
}

TEST_F(CrossHairTest, FromAnimalToAnimalNoSecondSoundAndOnlyTheLastTurnsGreenWhenTheAimLeaves) {
    Box("Ground", {0, -10, 20}, 0, {100, 1, 100});
    AimAt({-5, 0, 20});
    AimAt({5, 0, 20});
    EXPECT_EQ(left->OutlineColor, red);
    EXPECT_EQ(right->OutlineColor, red);
    EXPECT_EQ(sound->pricks, 1);

    AimAt({0, -10, 20});  // the ground
    EXPECT_EQ(right->OutlineColor, green);
    EXPECT_EQ(left->OutlineColor, red);
    EXPECT_FALSE(player->crosshairOnTarget);
    AimAt({-5, 0, 20});
    EXPECT_EQ(sound->pricks, 2) << "a new aim after leaving the animals";
}

// ---- the laser sight ----

/// The player's camera at head height, the aim-point holder with its two points 3 m either side,
/// and the sniper's laser 80 m off on a roof.
class LaserScopeTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* camera = GameObject::Create("MainCamera");
    GameObject* holder = GameObject::Create("PlayerHitSpawnPoints");
    GameObject* place = GameObject::Create("PositionOfLaserHitting");
    GameObject* sniper = GameObject::Create("Sniper");
    GameObject* laserObject = GameObject::Create("Laser", &sniper->transform());
    LaserScope* laser = nullptr;
    int kills = 0;
    Connection killed = LaserScope::OnCharacterDied.Add([this] { ++kills; });

    LaserScopeTest() {
        camera->transform().SetPosition({0, 1.6f, 0});
        place->transform().SetLocalPosition({0, 0, 1});
        GameObject::Create("AimPoint1", &holder->transform())->transform().SetLocalPosition({-3, 0, 0});
        GameObject::Create("AimPoint2", &holder->transform())->transform().SetLocalPosition({3, 0, 0});
        sniper->transform().SetPosition({10, 12, 80});
        laserObject->AddComponent<LineRenderer>();
        laser = laserObject->AddComponent<LaserScope>();
        laser->mainCamTransform = &camera->transform();
        laser->PlayerHitSpawnPoints = &holder->transform();
        laser->positionOfLaserHitting = &place->transform();
        engine.RunFrame(frameStep);
    }
    ~LaserScopeTest() override {
        LaserScope::OnCharacterDied.Remove(killed);
        SessionManager::isSlowMotion = false;
    }
    void RunFor(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / frameStep)); frames > 0; --frames)
            engine.RunFrame(frameStep);
    }
};

TEST_F(LaserScopeTest, StartedItHangsTheAimPointsAtTheCameraAndKillsOnlyOnceTheyHaveClosedIn) {
    EXPECT_FALSE(laserObject->GetComponent<LineRenderer>()->enabled()) << "hidden until started";
    laser->ResetTarget();
    EXPECT_TRUE(laser->isStarted);
    EXPECT_TRUE(laser->rotation);
    EXPECT_EQ(laserObject->transform().parent(), nullptr);
    EXPECT_TRUE(laserObject->GetComponent<LineRenderer>()->enabled());
    EXPECT_EQ(holder->transform().parent(), &camera->transform());
    EXPECT_EQ(holder->transform().localPosition(), Vector3(0, 0, 1));
    ASSERT_TRUE(laser->targetSpawnPoint);

    RunFor(19.9);  // the default converge time is 20 s
    EXPECT_EQ(kills, 0);
    EXPECT_NE(holder->transform().GetChild(0)->position(), holder->transform().GetChild(1)->position());
    RunFor(20);
    EXPECT_GT(kills, 0);
    EXPECT_LE(laser->playerDistance, 0.1f);
}

TEST_F(LaserScopeTest, ItStartsOnceAndStopsTrackingInBulletTime) {
    laser->ResetTarget();
    Transform* first = laser->targetSpawnPoint.Get();
    holder->transform().SetParent(nullptr);
    laser->ResetTarget();
    EXPECT_EQ(holder->transform().parent(), nullptr) << "a second start changes nothing";
    EXPECT_EQ(laser->targetSpawnPoint.Get(), first);

    SessionManager::isSlowMotion = true;
    const Quaternion before = laserObject->transform().rotation();
    RunFor(1);
    EXPECT_EQ(laserObject->transform().rotation(), before);
    SessionManager::isSlowMotion = false;
    RunFor(1);
    EXPECT_NE(laserObject->transform().rotation(), before);
}

// ---- the laser beam ----

TEST(LaserBeamTest, ItsPointsRunToTheFirstSolidHitRoundedHalfToEvenPlusTwo) {
    struct Case {
        const char* name;
        float wall;        // distance of the wall's face; 0 for none
        bool trigger;
        int points;
    };
    const std::vector<Case> cases = {
        {"7.5 m", 7.5f, false, 10}, {"8.5 m", 8.5f, false, 10}, {"8.6 m", 8.6f, false, 11},
        {"only a trigger", 7.5f, true, 50}, {"nothing", 0, false, 50},
    };
    for (const Case& c : cases) {
        Engine engine;
        if (c.wall > 0) {
            GameObject* wall = Box("Wall", {0, 0, c.wall + 0.5f}, 0, {4, 4, 1});
            wall->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        }
        GameObject* laser = GameObject::Create("Laser");
        auto* line = laser->AddComponent<LineRenderer>();
        GameObject* end = GameObject::Create("Spark", &laser->transform());
        auto* spark = end->AddComponent<ParticleSystem>();
        auto* beam = laser->AddComponent<LaserBeam>();
        beam->noise = 0.1f;
        engine.RunFrame(frameStep);
        engine.RunFrame(frameStep);
        EXPECT_EQ(beam->length, c.points) << c.name;
        ASSERT_EQ(line->positionCount(), c.points) << c.name;
        EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0)) << c.name;
        const Vector3 third = line->GetPosition(3);
        EXPECT_NEAR(third.z, 3, 0.1f) << c.name;
        EXPECT_NEAR(third.x, 0, 0.1f) << c.name;
        EXPECT_EQ(line->startColor, beam->color);
        EXPECT_EQ(spark->isPlaying(), c.points != 50) << c.name;
        if (c.points != 50) {
            EXPECT_NEAR(end->transform().position().z, c.wall, 1e-3f) << c.name;
        }
    }
}

TEST(SniperLineDrawingTest, TheLineJoinsTheTwoObjectsWhileBothExist) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* drawer = GameObject::Create("Line");
    auto* line = drawer->AddComponent<LineRenderer>();
    auto* drawing = drawer->AddComponent<SniperLineDrawing>();
    drawing->startObject = a;
    drawing->endObject = b;
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetPosition({4, 5, 6});
    engine.RunFrame(frameStep);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 5, 6));
    Destroy(b);
    engine.RunFrame(frameStep);
    a->transform().SetPosition({0, 0, 0});
    engine.RunFrame(frameStep);
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 2, 3)) << "left as it was";
}

} // namespace

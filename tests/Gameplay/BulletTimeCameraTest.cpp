// The hub's answer to the weapon's bullet-time request, over a small scene built here: each rule
// that turns a shot down on its own, the start of bullet time all in the frame of the shot, and the
// finale (its waits in real time, its camera turn in game time, the clock and physics step after it).
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/GamePlayUIManager.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/Level.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/Device.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Weapons/Bullet.h"
#include "Weapons/Shake.h"
#include "Weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace Platform;

constexpr double frameStep = 1.0 / 60;

/// The shot of a case: where the bullet starts, what it strikes and how hard, and the level's state.
struct Shot {
    float distance = 20;
    bool freeMode = false;
    int killCount = 1;
    int totalKillCount = 2;
    bool strikesAnAnimal = true;  // else a bare body part (a person's)
    bool head = true;
    int layer = 15;
    bool headshotOnly = false;
    AnimalTypeEnum type = AnimalTypeEnum::TARGET;
    float damage = 150;
};

GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    object->SetActive(active);
    return object;
}

AudioSource* MakeSource(const std::string& clip, GameObject* parent) {
    auto* source = Make(clip, parent)->AddComponent<AudioSource>();
    source->SetClip(Audio::Current().Clip(clip));
    source->playOnAwake = false;
    return source;
}

/// A level of one chapter with a deer 40 units down +Z (turned 30°), a rifle with its hidden bullet,
/// the player's two cameras, the HUD, the sounds and a death camera, and the hub wired to them.
class BulletTimeCameraTest : public ::testing::Test {
public:
    std::optional<Engine> engine;
    SoundManager* sounds = nullptr;
    Camera* mainCamera = nullptr;
    Camera* weaponCamera = nullptr;
    PlayerController* player = nullptr;
    GameObject* hud = nullptr;
    GameObject* deathCamera = nullptr;
    WeaponBehavior* weapon = nullptr;
    Animation* weaponMeshAnimation = nullptr;
    GameObject* muzzleFlash = nullptr;
    GameObject* bulletObject = nullptr;
    Bullet* bullet = nullptr;
    LevelScript* level = nullptr;
    GameObject* deer = nullptr;
    GameObject* struck = nullptr;
    GamePlayManager* hub = nullptr;

    void TearDown() override { Time::SetTimeScale(1); }

    void Build(const Shot& shot) {
        engine.reset();
        engine.emplace(Engine::Options{.assetRoot = SNIPER_SOURCE_DIR "/assets"});
        GeneratedContent::RegisterAll();
        Log::Clear();
        SessionManager::SetInitialValues();
        SessionManager::currentChapterNumber = 0;
        SessionManager::currentLevelNumber = 0;

        BuildSounds();
        GameObject* eye = Make("MainCamera");
        eye->SetTag("MainCamera");
        mainCamera = eye->AddComponent<Camera>();
        weaponCamera = Make("WeaponCamera", eye)->AddComponent<Camera>();
        GameObject* rig = Make("Player");
        player = rig->AddComponent<PlayerController>();
        GameObject* canvas = Make("Canvas");
        hud = Make("Hud", canvas);
        hud->AddComponent<GamePlayUIManager>();
        deathCamera = Make("DeathCamera", Make("DeathCameraHolder"), false);
        deathCamera->AddComponent<Camera>()->depth = 2;
        auto* shake = deathCamera->AddComponent<Shake>();
        shake->SetEnabled(false);
        shake->shakeDuration = 0.5f;
        BuildRifle(shot);

        GameObject* holder = Make("GamePlayManager", nullptr, false);
        hub = holder->AddComponent<GamePlayManager>();
        BuildLevel(shot);
        hub->_gamePlayUIManager = hud->GetComponent<GamePlayUIManager>();
        hub->HudCanvas = canvas;
        hub->playerControllerScript = player;
        hub->qorvanFPSMain = rig;
        hub->Death_Camera = deathCamera;
        hub->cameras = {mainCamera, weaponCamera};
        holder->SetActive(true);
        engine->RunFrame(frameStep);
        Time::SetFixedDeltaTime(0.02f);
        SoundManager::SetMusic(SoundManager::Music::GamePlay, SoundManager::MusicState::Play);
        SoundManager::PlayFX(SoundManager::FX::Alert);
    }
    void BuildSounds() {
        GameObject* holder = Make("SoundManager", nullptr, false);
        sounds = holder->AddComponent<SoundManager>();
        sounds->gamePlay = MakeSource("GamePlay", holder);
        sounds->alert = MakeSource("Alert", holder);
        sounds->fire = MakeSource("Fire", holder);
        holder->SetActive(true);
    }
    void BuildRifle(const Shot& shot) {
        GameObject* rifle = Make("Rifle", nullptr, false);
        weapon = rifle->AddComponent<WeaponBehavior>();
        GameObject* mesh = Make("Model", rifle);
        weaponMeshAnimation = mesh->AddComponent<Animation>();
        AnimationClip idle;
        idle.name = "Idle";
        idle.length = 1;
        idle.wrapMode = WrapMode::Loop;
        weaponMeshAnimation->AddClip(idle);
        weaponMeshAnimation->clip = "Idle";
        muzzleFlash = Make("MuzzleFlash", mesh);
        weapon->weaponMesh = mesh;
        weapon->muzzleFlash = &muzzleFlash->transform();
        bulletObject = Make("bulletSlowMotion", rifle, false);
        bulletObject->transform().SetPosition({0, 1, 40 - shot.distance});
        bulletObject->transform().SetRotation(Quaternions::FromEuler({0, 10, 0}));
        bullet = bulletObject->AddComponent<Bullet>();
        bullet->camStopDistance = 12;
        weapon->bulletSlowMotion = &bulletObject->transform();
        rifle->SetActive(true);
    }
    void BuildLevel(const Shot& shot) {
        GameObject* chapterObject = Make("Chapter");
        auto* chapter = chapterObject->AddComponent<ChapterScript>();
        chapter->isFreeMode = shot.freeMode;
        GameObject* root = Make("Level1", chapterObject, false);
        auto* record = Make("Record", root)->AddComponent<Level>();
        record->totalKillCount = shot.totalKillCount;
        level = root->AddComponent<LevelScript>();
        level->levelData = record;
        chapter->levelArray.push_back(root);
        hub->chapters.push_back(chapter);

        deer = Make("Deer", root);
        deer->transform().SetPosition({0, 0, 40});
        deer->transform().SetRotation(Quaternions::FromEuler({0, 30, 0}));
        GameObject* body = Make("Body", deer);
        body->transform().SetPosition({0, 1, 40});
        body->AddComponent<CapsuleCollider>();
        GameObject* head = Make("Head", body);
        head->transform().SetPosition({0, 1, 40});  // the same distance away as the body
        head->SetTag("Head");
        head->AddComponent<CapsuleCollider>();
        for (GameObject* part : {body, head}) part->SetLayer(shot.layer);
        if (shot.strikesAnAnimal) {
            auto* behaviour = deer->AddComponent<AnimalBehaviour>();
            behaviour->type = shot.type;
            behaviour->HeadshotKill = shot.headshotOnly;
            deer->AddComponent<QorvanAnimalDamage>()->hitPoints = 100;
            level->_animals.push_back(deer);
        }
        struck = shot.head ? head : body;
        level->killCount = shot.killCount;
    }

    RaycastHit Hit() const {
        RaycastHit hit;
        hit.collider = struck->GetComponent<Collider>();
        hit.point = struck->transform().position() - Vector3{0, 0, 0.2f};
        hit.normal = {0, 0, -1};
        hit.distance = glm::length(hit.point - bulletObject->transform().position());
        return hit;
    }
    /// The weapon's request for the shot, as it makes it on a hit: true when bullet time starts.
    bool Request(float damage) {
        return WeaponBehavior::BulletTimeEffect
            .Raise(nullptr, weapon, Hit(), bulletObject, damage, Vector3{0, 0, 1}, Vector3{0, 1.6f, 0},
                   &weapon->transform(), true, false)
            .value_or(false);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frameStep)); i < n; ++i) engine->RunFrame(frameStep);
    }
    /// Frames until the clock drops to slow motion; the real seconds it took (-1: not within the limit).
    double RunUntilSlowMotion(double limit) {
        for (double waited = 0; waited < limit; waited += frameStep) {
            if (Time::timeScale() < 1) return waited;
            engine->RunFrame(frameStep);
        }
        return -1;
    }
    float HolderYaw() const { return deathCamera->transform().parent()->localEulerAngles().y; }
};

// ---- qualification ----

TEST_F(BulletTimeCameraTest, EachRuleTurnsTheShotDownOnItsOwn) {
    struct Case {
        const char* what;
        std::function<void(Shot&)> change;
        bool starts;
    };
    const Case cases[] = {
        {"a lethal head shot on the last target from 20 units", [](Shot&) {}, true},
        {"from 19.9 units", [](Shot& s) { s.distance = 19.9f; }, false},
        {"in a free-mode chapter", [](Shot& s) { s.freeMode = true; }, false},
        {"a body shot on an animal that needs a headshot", [](Shot& s) { s.headshotOnly = true, s.head = false; }, false},
        {"a head shot on an animal that needs one", [](Shot& s) { s.headshotOnly = true; }, true},
        {"a body shot where any shot kills", [](Shot& s) { s.head = false; }, true},
        {"not the last target", [](Shot& s) { s.killCount = 0; }, false},
        {"the last of five", [](Shot& s) { s.killCount = 4, s.totalKillCount = 5; }, true},
        {"the fourth of five", [](Shot& s) { s.killCount = 3, s.totalKillCount = 5; }, false},
        {"an animal on layer 14", [](Shot& s) { s.layer = 14; }, false},
        {"a person's body part on layer 13, not lethal",
         [](Shot& s) { s.strikesAnAnimal = false, s.layer = 13, s.damage = 1; }, true},
        {"something on layer 24", [](Shot& s) { s.strikesAnAnimal = false, s.layer = 24; }, true},
        {"a body part on layer 23", [](Shot& s) { s.strikesAnAnimal = false, s.layer = 23; }, false},
        {"an OTHER animal", [](Shot& s) { s.type = AnimalTypeEnum::OTHER; }, false},
        {"a shot that leaves the animal alive", [](Shot& s) { s.damage = 99; }, false},
        {"a shot that takes exactly its hit points", [](Shot& s) { s.damage = 100; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shot shot;
        c.change(shot);
        Build(shot);
        EXPECT_EQ(Request(shot.damage), c.starts);
        if (c.starts) continue;
        // A refusal changes nothing: the weapon applies the hit itself.
        EXPECT_FALSE(bulletObject->activeSelf());
        EXPECT_EQ(bulletObject->transform().parent(), &weapon->transform());
        EXPECT_TRUE(weapon->enabled());
        EXPECT_TRUE(mainCamera->enabled() && weaponCamera->enabled());
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_FALSE(player->invulnerable);
        EXPECT_FALSE(SessionManager::isSlowMotion);
        EXPECT_FALSE(level->isSlowMotion);
        EXPECT_TRUE(sounds->gamePlay->isPlaying());
        EXPECT_EQ(deathCamera->transform().parent()->name(), "DeathCameraHolder");
        Run(6);
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

// ---- the start ----

TEST_F(BulletTimeCameraTest, BulletTimeStartsWithEveryStepInTheFrameOfTheShot) {
    Build({});
    const Vector3 bulletAt = bulletObject->transform().position();
    const Quaternion bulletTurn = bulletObject->transform().rotation();
    weaponMeshAnimation->Play("Idle");
    ASSERT_TRUE(Request(150));

    EXPECT_TRUE(sounds->fire->isPlaying());
    EXPECT_EQ(weaponMeshAnimation->playingClip, "");
    EXPECT_FALSE(weapon->enabled());
    EXPECT_TRUE(level->isSlowMotion);
    EXPECT_FALSE(sounds->gamePlay->isPlaying());
    EXPECT_FALSE(sounds->alert->isPlaying());
    EXPECT_TRUE(player->invulnerable);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_FALSE(weaponCamera->enabled());
    EXPECT_TRUE(SessionManager::isSlowMotion);

    // The bullet leaves the weapon for a holder where it stood, and flies with the hit.
    Transform* holder = bulletObject->transform().parent();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->gameObject().name(), "BulletHolder");
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_NEAR(glm::length(holder->position() - bulletAt), 0, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(holder->rotation(), bulletTurn)), 1, 1e-4f);
    EXPECT_TRUE(bulletObject->activeSelf());
    EXPECT_EQ(Bullet::instance, bullet);
    EXPECT_EQ(bullet->targetEnemy.Get(), struck);
    EXPECT_EQ(bullet->hit.collider.Get(), struck->GetComponent<Collider>());
    EXPECT_EQ(bullet->damageAmt, 150);
    EXPECT_EQ(bullet->myTransform.Get(), &weapon->transform());

    // The death camera waits three units in front of the target, looking back at it, still hidden.
    const Transform& cameraHolder = *deathCamera->transform().parent();
    EXPECT_NEAR(glm::length(cameraHolder.position() - struck->transform().position()), 0, 1e-4f);
    EXPECT_NEAR(cameraHolder.eulerAngles().y, 30, 0.01f);
    EXPECT_NEAR(cameraHolder.eulerAngles().x, 0, 0.01f);
    EXPECT_NEAR(glm::length(deathCamera->transform().localPosition() - Vector3{0, 0, 3}), 0, 1e-4f);
    EXPECT_NEAR(deathCamera->transform().localEulerAngles().y, 180, 0.01f);
    EXPECT_FALSE(deathCamera->activeSelf());

    // The muzzle flash goes 0.4 s of game time later.
    EXPECT_TRUE(muzzleFlash->activeSelf());
    Run(0.35);
    EXPECT_TRUE(muzzleFlash->activeSelf());
    Run(0.1);
    EXPECT_FALSE(muzzleFlash->activeSelf());
}

// ---- the finale ----

TEST_F(BulletTimeCameraTest, TheFinaleWaitsInRealTimeTurnsTheCameraInGameTimeAndRestoresTheClock) {
    Build({});
    ASSERT_TRUE(Request(150));
    bullet->TravelTowardsEnemy();  // as the bullet's clip does: 2.5 s, then 1 s to the hit point

    // Slow motion comes once the bullet is within 3 units, before it strikes.
    const double closed = RunUntilSlowMotion(5);
    ASSERT_GT(closed, 3.0);
    EXPECT_LT(closed, 3.5);
    EXPECT_LE(glm::length(bulletObject->transform().position() - struck->transform().position()), 3.0f);
    EXPECT_FALSE(bullet->isTargetHit);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.08f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.08f * 0.08f);
    constexpr float startYaw = 30;  // the target's yaw
    const int vibrations = Device::vibrationCount();

    // One second of real time, then the shaken death camera.
    Run(0.95);
    EXPECT_FALSE(deathCamera->activeSelf());
    EXPECT_EQ(Device::vibrationCount(), vibrations);
    Run(0.1);
    EXPECT_TRUE(deathCamera->activeSelf());
    EXPECT_TRUE(deathCamera->GetComponent<Shake>()->enabled());
    EXPECT_EQ(Device::vibrationCount(), vibrations + 1);

    // One and a half seconds more, then normal time with the physics step at 0.08 s.
    Run(1.4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.08f);
    Run(0.1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.08f);
    EXPECT_TRUE(bullet->isTargetHit) << "the bullet struck in slow motion";

    // 2.5 s of slow motion were 0.2 s of game time: the 4 s turn of 75° has barely begun.
    EXPECT_LT(HolderYaw() - startYaw, 10);
    Run(4);
    EXPECT_NEAR(HolderYaw() - startYaw, 75, 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.08f);
}

TEST_F(BulletTimeCameraTest, TheFinaleStartsAtOnceWhenTheBulletStrikesOrTheTargetIsGone) {
    struct Case {
        const char* what;
        std::function<void(BulletTimeCameraTest&)> act;
        double from, to;  // real seconds after the shot within which slow motion comes
    };
    const Case cases[] = {
        // Without its clip the bullet only drifts a tenth of the way and strikes after 4.25 s.
        {"the bullet strikes far away", [](BulletTimeCameraTest&) {}, 4.2, 4.35},
        {"the target is destroyed", [](BulletTimeCameraTest& t) { Destroy(t.struck); }, 0, 0.05},
        {"the bullet is switched off", [](BulletTimeCameraTest& t) { t.bulletObject->SetActive(false); }, 0, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({});
        ASSERT_TRUE(Request(150));
        c.act(*this);
        const double waited = RunUntilSlowMotion(6);
        EXPECT_GE(waited, c.from);
        EXPECT_LE(waited, c.to);
        Run(2.6);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.08f);
    }
}

} // namespace

// The set pieces that move the player: prisoners over the wall, the car-and-gun switch points and
// check points, the climb trigger, the helicopter opening and its rotor, and the endless road.
#include "Gameplay/CarGunSpawnerHandler.h"
#include "Gameplay/CheckPointHandler.h"
#include "Gameplay/ChopperWingsRotator.h"
#include "Gameplay/CreatingNewPatch.h"
#include "Gameplay/EdgeClimbTriggerActivate.h"
#include "Gameplay/GamePlayManager.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Gameplay/PatchEndingDetection.h"
#include "Gameplay/PrisonEscapeLevel.h"
#include "Gameplay/chopperScript.h"
#include "Menus/Session/CheckPointSoundHandler.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SmoothFollow.h"
#include "Platform/UI/NavigationMarkers.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/LookAt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr double frame = 1.0 / 60;

class PursuitTest : public ::testing::Test {
protected:
    Engine engine;

    PursuitTest() {
        Log::Clear();
        SessionManager::SetInitialValues();
    }
    ~PursuitTest() override { SessionManager::SetInitialValues(); }

    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) engine.RunFrame(frame);
    }
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        object->SetActive(active);
        return object;
    }
    /// A box trigger at a place (static).
    static BoxCollider* Trigger(GameObject* object, Vector3 size = {4, 4, 4}) {
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
    /// Something that moves into triggers: a kinematic body with a box, tagged as asked.
    static GameObject* Mover(const std::string& name, const std::string& tag, Vector3 at) {
        GameObject* object = Make(name);
        object->SetTag(tag);
        object->transform().SetPosition(at);
        object->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return object;
    }
    /// The scene's check-point sound player with its three clips.
    CheckPointSoundHandler* SoundPlayer() {
        for (const char* clip : {"CheckPoint", "Conversion", "Prick"})
            engine.System<Audio>().AddClip(AudioClip::Generate(clip, 48000, 0.5, [](double) { return 0.5f; }));
        GameObject* object = Make("CheckPointSounds");
        object->AddComponent<AudioSource>()->playOnAwake = false;
        auto* handler = object->AddComponent<CheckPointSoundHandler>();
        handler->CheckPointsound = "CheckPoint";
        handler->ConversionSound = "Conversion";
        handler->PrickSound = "Prick";
        return handler;
    }
};

// ---- prisoners ----

TEST_F(PursuitTest, PrisonersComeEveryIntervalCyclingTheTemplatesUntilTheLevelHasEnded) {
    GameObject* hubObject = Make("Hub");
    auto* hub = hubObject->AddComponent<GamePlayManager>();
    GameObject* levelRoot = Make("Prison");
    hub->_currentLevelScript = levelRoot->AddComponent<LevelScript>();
    GameObject* yard = Make("Yard", levelRoot);
    yard->transform().SetPosition({0, 0, 30});
    std::vector<GameObject*> templates;
    for (const char* name : {"PrisonerA", "PrisonerB", "PrisonerC"}) {
        GameObject* each = Make(name, yard, false);
        each->transform().SetLocalPosition({1, 0, 0});
        templates.push_back(each);
    }
    auto* walker = templates[1]->AddComponent<CharacterBehaviour>();  // only B is a person
    walker->startAnimState = CharacterAnimEnum::unarmed_idle_01;
    auto* prison = levelRoot->AddComponent<PrisonEscapeLevel>();
    prison->gpManager = hub;
    for (GameObject* each : templates) prison->prisonersArr.emplace_back(each);

    auto listed = [&] {
        std::vector<std::string> names;
        for (const auto& animal : hub->_currentLevelScript->_animals) names.push_back(animal->name());
        return names;
    };
    Run(12);
    EXPECT_TRUE(listed().empty()) << "nothing comes before play starts";

    GamePlayManager::OnStartGamePlay.Raise();
    Run(4.9);
    EXPECT_TRUE(listed().empty());
    Run(0.2);  // 5 s
    ASSERT_EQ(listed().size(), 1u);
    GameObject* first = hub->_currentLevelScript->_animals[0].Get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &yard->transform());
    EXPECT_NEAR(first->transform().position().z, 30, 1e-4) << "it comes where its template stands";
    Run(15);  // 10, 15 and 20 s
    const std::vector<std::string> cycle{"PrisonerA", "PrisonerB", "PrisonerC", "PrisonerA"};
    ASSERT_EQ(listed().size(), cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) EXPECT_EQ(listed()[i].rfind(cycle[i], 0), 0u) << listed()[i];
    auto* copyOfB = hub->_currentLevelScript->_animals[1]->GetComponent<CharacterBehaviour>();
    ASSERT_NE(copyOfB, nullptr);
    EXPECT_EQ(copyOfB->_currentAnimstate, CharacterAnimEnum::unarmed_idle_01) << "a person is started";
    EXPECT_EQ(walker->_currentAnimstate, CharacterAnimEnum::NONE) << "the template itself is not";
    EXPECT_EQ(prison->index_, 1);

    Run(2);  // 22 s: the level ends in the middle of a wait
    SessionManager::LEVEL_END = true;
    Run(30);
    EXPECT_EQ(listed().size(), cycle.size()) << "none after the level has ended";
}

// ---- the car-and-gun switch ----

/// A hub with only what the switch between sniping and driving uses, a player who walks into
/// triggers, and the level's animals.
class SwitchPointTest : public PursuitTest {
protected:
    GamePlayManager* hub = nullptr;
    GameObject* fpsCamera = Make("FpsCamera");
    Camera* sniperView = Make("MainCamera", fpsCamera)->AddComponent<Camera>();
    GameObject* drivingCamera = Make("DrivingCamera", nullptr, false);
    SmoothFollow* follow = drivingCamera->AddComponent<SmoothFollow>();
    Camera* drivingView = Make("View", Make("Pivot", drivingCamera))->AddComponent<Camera>();
    GameObject* car = Make("Car", nullptr, false);
    GameObject* drivingCanvas = Make("DrivingCanvas", nullptr, false);
    GameObject* fade = Make("FadeInOut", nullptr, false);
    NavigationMarkers* markers = Make("MarkerSystem")->AddComponent<NavigationMarkers>();
    GameObject* indicator = Make("Indicator");
    GameObject* playerBody = Make("qorvanFPSMain");
    GameObject* player = Mover("Player", "Player", {0, 0, -20});
    GameObject* animal = Make("Deer", nullptr, false);
    CheckPointSoundHandler* sounds = SoundPlayer();

    SwitchPointTest() {
        indicator->AddComponent<LookAt>();
        GameObject* hubObject = Make("Hub", nullptr, false);
        hub = hubObject->AddComponent<GamePlayManager>();
        hub->FpsCamera = fpsCamera;
        hub->DrivingCamera = drivingCamera;
        hub->Car = car;
        hub->DrivingCanvas = drivingCanvas;
        hub->FadeInOut = fade;
        hub->MarkerSystem = &markers->gameObject();
        hub->PlayerInidicators.emplace_back(indicator);
        hub->PlayerBodyObj = playerBody;
        GameObject* levelRoot = Make("Level");
        levelRoot->AddComponent<LevelScript>()->_animals.emplace_back(animal);
        hubObject->SetActive(true);
        hub->_currentLevelScript = levelRoot->GetComponent<LevelScript>();  // set-up found no chapters
        Run(frame);
    }
    CarGunSpawnerHandler* SwitchPoint(const std::string& name, Vector3 at, bool active = true) {
        GameObject* object = Make(name, nullptr, active);
        object->SetTag("CarGunSpawner");
        object->transform().SetPosition(at);
        Trigger(object);
        return object->AddComponent<CarGunSpawnerHandler>();
    }
    void WalkInto(Vector3 at) {
        player->transform().SetPosition(at);
        Run(0.1);
    }
};

TEST_F(SwitchPointTest, TheSwitchWithAndWithoutNextSpawnerAndAnimals) {
    struct Case {
        const char* name;
        bool hasNext;
        bool spawnAnimals;
    };
    const Case cases[] = {
        {"to driving, with a next point", true, false},
        {"to driving, the last point", false, false},
        {"to sniping with the animals, with a next point", true, true},
        {"to sniping with the animals, the last point", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->Converting = c.spawnAnimals;  // a sniping point is reached by car
        animal->SetActive(false);
        follow->distance = follow->height = 1;
        markers->camera = nullptr;
        markers->player = nullptr;
        sounds->CheckPointAudioSource->Stop();
        CarGunSpawnerHandler* point = SwitchPoint("Point", {0, 0, 0});
        CarGunSpawnerHandler* next = c.hasNext ? SwitchPoint("Next", {0, 0, 200}, false) : nullptr;
        if (next) point->NextSpawner = &next->gameObject();
        point->spawnAnimals = c.spawnAnimals;

        WalkInto({0, 0, 0});
        EXPECT_EQ(hub->Converting, !c.spawnAnimals) << "the view changed over";
        EXPECT_EQ(drivingCamera->activeSelf(), !c.spawnAnimals);
        EXPECT_EQ(fpsCamera->activeSelf(), c.spawnAnimals);
        EXPECT_TRUE(fade->activeSelf());
        EXPECT_EQ(sounds->CheckPointAudioSource->clipName(), "Conversion");
        EXPECT_TRUE(sounds->CheckPointAudioSource->isPlaying());
        EXPECT_FALSE(point->gameObject().activeSelf()) << "each point works once";
        if (next) {
            EXPECT_TRUE(next->gameObject().activeSelf());
            Run(frame);
            const Vector3 facing = indicator->transform().forward();
            EXPECT_NEAR(facing.z, 1, 1e-3) << "the pointer turned to the next point";
        }
        EXPECT_EQ(animal->activeSelf(), c.spawnAnimals);
        if (c.spawnAnimals) {
            EXPECT_EQ(follow->distance, 1);
            EXPECT_EQ(markers->camera.Get(), sniperView);
            EXPECT_EQ(markers->player.Get(), &playerBody->transform());
        } else {
            EXPECT_EQ(follow->distance, 15);
            EXPECT_EQ(follow->height, 5);
            EXPECT_EQ(markers->camera.Get(), drivingView);
            EXPECT_EQ(markers->player.Get(), &car->transform());
        }
        Run(1.6);
        EXPECT_FALSE(fade->activeSelf()) << "the fade lasts 1.6 s";

        const bool converting = hub->Converting;
        point->gameObject().SetActive(true);  // even shown again, a used point switches nothing
        WalkInto({0, 0, -20});
        WalkInto({0, 0, 0});
        EXPECT_EQ(hub->Converting, converting);
        Destroy(&point->gameObject());
        if (next) Destroy(&next->gameObject());
        WalkInto({0, 0, -20});
    }
}

TEST_F(SwitchPointTest, OnlyThePlayerSwitches) {
    CarGunSpawnerHandler* point = SwitchPoint("Point", {0, 0, 0});
    Mover("Stray", "Untagged", {0, 0, 0});
    Run(0.1);
    EXPECT_FALSE(hub->Converting);
    EXPECT_TRUE(point->gameObject().activeSelf());
}

TEST_F(SwitchPointTest, ACheckPointPlaysItsSoundOnceAndHides) {
    GameObject* checkPoint = Make("CheckPoint");
    Trigger(checkPoint);
    checkPoint->AddComponent<CheckPointHandler>();
    Mover("Stray", "Untagged", {0, 0, 0});
    Run(0.1);
    EXPECT_TRUE(checkPoint->activeSelf()) << "only the player counts";

    WalkInto({0, 0, 0});
    AudioSource* source = sounds->CheckPointAudioSource.Get();
    EXPECT_EQ(source->clipName(), "CheckPoint");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(checkPoint->activeSelf());
    source->Stop();
    WalkInto({0, 0, -20});
    WalkInto({0, 0, 0});
    EXPECT_FALSE(source->isPlaying()) << "once";
}

TEST_F(PursuitTest, TheClimbTriggerArmsTheSecondTriggerForAnything) {
    GameObject* second = Make("Ledge");
    second->transform().SetPosition({0, 0, 10});
    BoxCollider* ledge = Trigger(second);
    ledge->SetEnabled(false);
    auto* checkPoint = second->AddComponent<CheckPointHandler>();
    GameObject* first = Make("Edge");
    Trigger(first);
    first->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = ledge;
    GameObject* climber = Mover("Player", "Player", {0, 0, 10});
    Run(0.1);
    EXPECT_TRUE(second->activeSelf()) << "the second trigger is off until armed";

    Mover("Rock", "Untagged", {0, 0, 0});
    Run(0.1);
    EXPECT_TRUE(ledge->enabled());
    climber->transform().SetPosition({0, 0, 30});
    Run(0.1);
    climber->transform().SetPosition({0, 0, 10});
    Run(0.1);
    EXPECT_FALSE(checkPoint->gameObject().activeSelf()) << "armed, it reports the player";
}

// ---- the helicopter ----

class ChopperTest : public PursuitTest {
protected:
    GameObject* chopperObject = Make("Chopper", nullptr, false);
    GameObject* chopperCamera = Make("ChopperCamera");
    GameObject* hunter = Make("Hunter", Make("HunterCarrier"));
    std::vector<GameObject*> parts;
    GameObject* route = Make("Route");
    chopperScript* chopper = nullptr;

    ChopperTest() {
        route->AddComponent<WaypointRoute>()->points = {{0, 0, 0}, {0, 50, 400}};
        auto* clips = hunter->AddComponent<Animation>();
        clips->playAutomatically = false;
        AnimationClip run;
        run.name = "Run";
        run.length = 1;
        run.wrapMode = WrapMode::Loop;
        clips->AddClip(run);
        hunter->transform().parent()->SetPosition({3, 0, 4});
        chopperObject->AddComponent<PathMover>()->route = route->GetComponent<WaypointRoute>();
        chopper = chopperObject->AddComponent<chopperScript>();
        chopper->chopperCamera = chopperCamera;
        chopper->tpc_Player = hunter;
        chopper->tpc_Parent = &hunter->transform().parent()->gameObject();
        for (int i = 0; i < 10; ++i) {
            GameObject* part = Make("Gun" + std::to_string(i));
            Renderer* renderer = i < 7 ? static_cast<Renderer*>(part->AddComponent<MeshRenderer>())
                                       : static_cast<Renderer*>(part->AddComponent<SkinnedMeshRenderer>());
            renderer->SetEnabled(false);
            parts.push_back(part);
            chopper->gunMesh.emplace_back(part);
        }
    }
    bool GunsShown() const {
        for (GameObject* part : parts)
            if (!part->GetComponent<Renderer>()->enabled()) return false;
        return true;
    }
};

TEST_F(ChopperTest, TheRunInPlaysOnlyWithNothingStoredUnderCurrentLevel) {
    struct Case {
        std::optional<int> stored;
        bool runIn;
        bool gunsAtOnce;
    };
    const Case cases[] = {{std::nullopt, true, false}, {1, true, false}, {2, false, true}, {15, false, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        Preferences::DeleteKey("CurrentLevel");
        if (c.stored) Preferences::SetInt("CurrentLevel", *c.stored);
        GameObject* copy = Instantiate(*chopperObject);
        auto* script = copy->GetComponent<chopperScript>();
        copy->SetActive(true);
        Run(frame);
        EXPECT_EQ(script->level, c.stored.value_or(1));
        EXPECT_EQ(script->sM.Get(), copy->GetComponent<PathMover>()) << "it takes its own mover";
        EXPECT_EQ(GunsShown(), c.gunsAtOnce);

        Run(2.25);
        auto* clips = hunter->GetComponent<Animation>();
        EXPECT_EQ(clips->playingClip, c.runIn ? "Run" : "");
        Run(3);  // 5.2 s
        EXPECT_EQ(hunter->transform().parent()->position().y, c.runIn ? 0.33f : 0.0f);
        EXPECT_EQ(hunter->transform().parent()->position().x, 3);
        EXPECT_TRUE(hunter->activeSelf());
        Run(4);  // 9.2 s
        EXPECT_EQ(GunsShown(), c.runIn || c.gunsAtOnce);
        EXPECT_EQ(hunter->activeSelf(), !c.runIn);
        EXPECT_EQ(chopperCamera->activeSelf(), !c.runIn);
        EXPECT_EQ(script->sM->isMoving(), c.runIn) << "the helicopter flies off";

        Destroy(copy);
        clips->Stop();
        hunter->SetActive(true);
        chopperCamera->SetActive(true);
        hunter->transform().parent()->SetPosition({3, 0, 4});
        for (GameObject* part : parts) part->GetComponent<Renderer>()->SetEnabled(false);
        Run(frame);
    }
}

TEST_F(ChopperTest, AShortGunListShowsWhatItHasAndTheCameraIsToldToStopFollowing) {
    chopper->gunMesh.resize(3);
    chopper->gunMesh[1] = nullptr;
    chopper->ShowGuns();
    EXPECT_TRUE(parts[0]->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(parts[1]->GetComponent<Renderer>()->enabled());
    EXPECT_TRUE(parts[2]->GetComponent<Renderer>()->enabled());

    chopper->disableSmoothFollow();
    EXPECT_EQ(Log::CountContaining("nothing on the helicopter camera takes disableSmoothFollow"), 1u);
    auto* follow = chopperCamera->AddComponent<SmoothFollow>();
    chopper->disableSmoothFollow();
    EXPECT_FALSE(follow->following);
}

TEST_F(PursuitTest, TheRotorSpinsUpOneDegreePerSecondEachFrameToItsTopSpeed) {
    auto* rotor = Make("Rotor")->AddComponent<ChopperWingsRotator>();
    rotor->speed = 40;  // whatever the scene says, it starts from standing
    rotor->maxSpeed = 5;
    float turned = 0;
    for (float expected : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 5.0f, 5.0f}) {
        engine.RunFrame(frame);
        EXPECT_EQ(rotor->speed, expected);
        turned += expected * static_cast<float>(frame);
    }
    EXPECT_NEAR(rotor->transform().eulerAngles().y, turned, 1e-3);
}

// ---- the endless road ----

TEST_F(PursuitTest, TheRoadMovesThePieceBehindAheadOfThePieceEnteredWithoutAGap) {
    constexpr float length = CreatingNewPatch::patchStep / 2;
    GameObject* road = Make("Road");
    auto* patches = road->AddComponent<CreatingNewPatch>();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = Make(i == 0 ? "PieceA" : "PieceB", road);
        piece->transform().SetLocalPosition({length * static_cast<float>(i), 0, 0});
        GameObject* end = Make("End", piece);
        GameObject* trigger = Make("Trigger", end);
        trigger->transform().SetLocalPosition({2, 0, 0});
        Trigger(trigger, {1, 4, 12});
        trigger->AddComponent<PatchEndingDetection>();
        pieces.push_back(piece);
    }
    patches->currentPatch = patches->previousPatch = pieces[0];  // the car starts on A
    GameObject* car = Mover("Car", "Vehicle", {5, 0, 0});
    GameObject* passenger = Make("Passenger", car);  // rides along: only the vehicle counts
    passenger->SetTag("Player");
    passenger->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Run(0.1);

    float x = 5;
    for (int entered = 1; entered <= 5; ++entered) {
        SCOPED_TRACE("piece entry " + std::to_string(entered));
        const float entry = length * static_cast<float>(entered) + 2;
        while (x < entry + 1) {
            x += 0.5f;
            car->transform().SetPosition({x, 0, 0});
            Run(frame);
        }
        EXPECT_EQ(Log::CountContaining("ColliderName: Car"), static_cast<std::size_t>(entered));
        EXPECT_EQ(Log::CountContaining("EnterHere....."), static_cast<std::size_t>(entered));
        GameObject* on = pieces[entered % 2];
        GameObject* moved = pieces[(entered + 1) % 2];
        EXPECT_EQ(patches->previousPatch.Get(), on);
        EXPECT_EQ(patches->currentPatch.Get(), moved);
        EXPECT_TRUE(moved->activeSelf());
        EXPECT_NEAR(moved->transform().position().x - on->transform().position().x, length, 1e-3)
            << "the piece behind now starts where the entered one ends";
    }
    const std::vector<std::string>& lines = Log::Lines();
    const auto nameLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l == "ColliderName: Car"; });
    ASSERT_NE(nameLine, lines.end());
    EXPECT_EQ(*(nameLine + 1), "EnterHere.....");
}

TEST_F(PursuitTest, TheRoadStepFollowsThePiecesOwnXAxis) {
    GameObject* road = Make("Road");
    auto* patches = road->AddComponent<CreatingNewPatch>();
    GameObject* a = Make("A", road);
    GameObject* b = Make("B", road);
    a->transform().SetRotation(Quaternions::FromEuler({0, -90, 0}));  // its x is the world's +z
    patches->previousPatch = a;
    patches->CreatingPatch(b);
    EXPECT_NEAR(a->transform().position().z, CreatingNewPatch::patchStep, 1e-3);
    EXPECT_NEAR(a->transform().position().x, 0, 1e-3);
    EXPECT_EQ(patches->currentPatch.Get(), a);
    EXPECT_EQ(patches->previousPatch.Get(), b);
}

} // namespace

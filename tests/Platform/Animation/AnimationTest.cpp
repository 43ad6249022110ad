// The clip player and the state-machine animator: cross-fades and layers, wrap modes, backwards
// play, events, stopping and rewinding, scene data, and the animator's transitions.
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include "Support/TempFolder.h"

namespace {

using namespace Platform;

/// Receives animation events and carries a float field for field curves.
class AnimationProbe : public Component {
public:
    float yaw = 0;
    std::vector<std::string> notes;
    void Note(const std::string& text) { notes.push_back(text); }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count(notes.begin(), notes.end(), text));
    }
    void Bind(Binder& b) override { b("yaw", yaw).Operation("Note", this, &AnimationProbe::Note); }
};
SNIPER_COMPONENT(AnimationProbe);

/// Notes in its late per-frame call where its object's first child stands.
class LateReader : public Component {
public:
    float seen = -1;
    void LateUpdate() override { seen = transform().GetChild(0)->localPosition().x; }
};

constexpr double step = 0.25;  // exact in binary, so clip times land on keys and events exactly

Vector3 X(float x) { return {x, 0, 0}; }

/// Moves "Arm" along x from `from` to `to` over one second.
AnimationClip Slide(const std::string& name, float from, float to, WrapMode mode = WrapMode::Once) {
    AnimationClip clip;
    clip.name = name;
    clip.wrapMode = mode;
    clip.Curve("Arm").position = {{0, X(from)}, {1, X(to)}};
    return clip;
}

/// Holds "Arm" at x, turned yaw degrees, for one looping second.
AnimationClip Pose(const std::string& name, float x, float yaw) {
    AnimationClip clip;
    clip.name = name;
    clip.wrapMode = WrapMode::Loop;
    TransformCurve& arm = clip.Curve("Arm");
    arm.position = {{0, X(x)}, {1, X(x)}};
    const Quaternion turn = Quaternions::FromEuler({0, yaw, 0});
    arm.rotation = {{0, turn}, {1, turn}};
    return clip;
}

AnimationEvent NoteAt(float time, GameObject& target, const std::string& text) {
    AnimationEvent event;
    event.time = time;
    event.event.calls.push_back({target.Id(), "AnimationProbe", "Note", {Value(text)}, false});
    return event;
}

class AnimationTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* root = GameObject::Create("Deer");
    GameObject* arm = GameObject::Create("Arm", &root->transform());
    Animation* animation = root->AddComponent<Animation>();
    AnimationProbe* probe = root->AddComponent<AnimationProbe>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(step);
    }
    float ArmX() const { return arm->transform().localPosition().x; }
    float ArmYaw() const { return arm->transform().localEulerAngles().y; }
    AnimationState& State(const std::string& name) {
        AnimationState* state = animation->GetState(name);
        EXPECT_TRUE(state) << name;
        return *state;
    }
};

// ---- blending ----

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverTheFadeAndBlendsThePoses) {
    arm->transform().SetLocalPosition(X(2));
    animation->AddClip(Pose("Stand", 0, 0));
    animation->AddClip(Pose("Walk", 10, 90));

    // From nothing, the weight no clip takes stays with the pose the arm had.
    animation->CrossFade("Stand", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(State("Stand").weight, 0.5f);
    EXPECT_NEAR(ArmX(), 1, 1e-5);
    Frames(1);
    EXPECT_NEAR(ArmX(), 0, 1e-5);

    animation->CrossFade("Walk", 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(State("Stand").weight, 0.5f);
    EXPECT_FLOAT_EQ(State("Walk").weight, 0.5f);
    EXPECT_NEAR(ArmX(), 5, 1e-4);
    EXPECT_NEAR(ArmYaw(), 45, 1e-2);
    EXPECT_TRUE(animation->IsPlaying("Stand"));

    Frames(2);
    EXPECT_FALSE(animation->IsPlaying("Stand"));  // faded out, so stopped
    EXPECT_FLOAT_EQ(State("Walk").weight, 1.0f);
    EXPECT_NEAR(ArmX(), 10, 1e-4);
    EXPECT_NEAR(ArmYaw(), 90, 1e-2);

    // Asking again every frame, as behaviours do, changes nothing.
    for (int i = 0; i < 3; ++i) {
        animation->CrossFade("Walk", 0.2f);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(State("Walk").weight, 1.0f);
    EXPECT_NEAR(ArmX(), 10, 1e-4);
}

TEST_F(AnimationTest, HigherLayersOverrideLowerOnesOnlyOnWhatTheyAnimate) {
    GameObject* head = GameObject::Create("Head", &root->transform());
    AnimationClip walk = Slide("Walk", 0, 0, WrapMode::Loop);
    walk.Curve("Head").position = {{0, {0, 1, 0}}};
    animation->AddClip(walk);
    animation->AddClip(Slide("Aim", 10, 10, WrapMode::Loop));
    State("Aim").layer = 1;

    animation->Play("Walk");
    animation->Play("Aim");
    Frames(1);
    EXPECT_TRUE(animation->IsPlaying("Walk"));  // Play stops only its own layer
    EXPECT_NEAR(ArmX(), 10, 1e-5);
    EXPECT_NEAR(head->transform().localPosition().y, 1, 1e-5);

    // A part-weighted upper layer leaves the rest to the layer below.
    animation->Blend("Aim", 0.25f, 0);
    Frames(1);
    EXPECT_NEAR(ArmX(), 2.5, 1e-5);

    // Within a layer, weights above 1 in total are shared out.
    animation->AddClip(Slide("Lean", 4, 4, WrapMode::Loop));
    animation->Stop("Aim");
    animation->Blend("Lean", 1, 0);
    Frames(1);
    EXPECT_NEAR(ArmX(), 2, 1e-5);
}

// ---- time ----

struct WrapCase {
    WrapMode mode;
    float x;  // after 1.25 s of a 1 s slide from 0 to 10
    bool playing;
};

TEST_F(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    const WrapCase cases[] = {
        {WrapMode::Once, 10, false},
        {WrapMode::Loop, 2.5f, true},
        {WrapMode::PingPong, 7.5f, true},
        {WrapMode::ClampForever, 10, true},
    };
    for (const WrapCase& c : cases) {
        const std::string name = "Slide" + std::to_string(static_cast<int>(c.mode));
        animation->AddClip(Slide(name, 0, 10, c.mode));
        animation->Stop();
        arm->transform().SetLocalPosition(X(-1));
        animation->Play(name);
        Frames(5);
        EXPECT_NEAR(ArmX(), c.x, 1e-5) << name;
        EXPECT_EQ(animation->IsPlaying(name), c.playing) << name;
    }
    EXPECT_DOUBLE_EQ(State("Slide4").time, 1.25);  // a held clip's time runs on
    EXPECT_DOUBLE_EQ(State("Slide1").time, 0);     // a finished one is rewound

    // The player's wrap mode, once set, goes to every clip.
    animation->AddClip(Slide("Plain", 0, 10));
    animation->SetWrapMode(WrapMode::Loop);
    animation->Play("Plain");
    Frames(5);
    EXPECT_TRUE(animation->IsPlaying("Plain"));
}

TEST_F(AnimationTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
    animation->AddClip(Slide("Lower", 0, 10));
    AnimationState& lower = State("Lower");
    lower.speed = -1;
    lower.SetNormalizedTime(1);
    animation->Play("Lower");
    Frames(1);
    EXPECT_NEAR(ArmX(), 7.5, 1e-5);
    Frames(3);
    EXPECT_NEAR(ArmX(), 0, 1e-5);
    EXPECT_FALSE(animation->IsPlaying("Lower"));  // a Once clip played backwards ends at its start

    animation->AddClip(Slide("Spin", 0, 10, WrapMode::Loop));
    animation->SetSpeed("Spin", -2);
    animation->Play("Spin");
    Frames(1);
    EXPECT_NEAR(ArmX(), 5, 1e-5);  // from time 0 back past the start, round to the end
}

TEST_F(AnimationTest, SettingNormalizedTimeJumpsAndTimeScaleZeroFreezes) {
    animation->AddClip(Slide("Slide", 0, 10, WrapMode::Loop));
    animation->Play("Slide");
    State("Slide").SetNormalizedTime(0.5f);
    EXPECT_DOUBLE_EQ(State("Slide").time, 0.5);
    animation->Sample();
    EXPECT_NEAR(ArmX(), 5, 1e-5);

    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_NEAR(ArmX(), 5, 1e-5);
    EXPECT_FLOAT_EQ(State("Slide").normalizedTime(), 0.5f);

    Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_NEAR(ArmX(), 6.25, 1e-5);
}

TEST_F(AnimationTest, LatePerFrameCallsSeeThisFramesPose) {
    auto* reader = root->AddComponent<LateReader>();
    animation->AddClip(Slide("Slide", 0, 10));
    animation->Play("Slide");
    Frames(1);
    EXPECT_NEAR(reader->seen, 2.5, 1e-5);
}

TEST_F(AnimationTest, PlayStopRewindAndIsPlaying) {
    animation->AddClip(Slide("Walk", 0, 10, WrapMode::Loop));
    animation->AddClip(Slide("Run", 0, 10, WrapMode::Loop));
    EXPECT_FALSE(animation->isPlaying());

    EXPECT_TRUE(animation->Play("Walk"));
    Frames(2);
    EXPECT_TRUE(animation->Play("Walk"));  // already playing: goes on, not from the start
    EXPECT_DOUBLE_EQ(State("Walk").time, 0.5);
    animation->Rewind("Walk");
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    Frames(1);
    EXPECT_NEAR(ArmX(), 2.5, 1e-5);

    animation->Play("Run");
    EXPECT_FALSE(animation->IsPlaying("Walk"));
    EXPECT_DOUBLE_EQ(State("Walk").time, 0);
    EXPECT_EQ(animation->playingClip, "Run");

    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->playingClip, "");
    Frames(1);
    EXPECT_NEAR(ArmX(), 2.5, 1e-5);  // stopping leaves the pose where it was

    Log::Clear();
    EXPECT_FALSE(animation->Play("Fly"));
    EXPECT_FALSE(animation->IsPlaying("Fly"));
    EXPECT_EQ(animation->GetState("Fly"), nullptr);
    EXPECT_EQ(Log::CountContaining("no clip 'Fly'"), 1u);
}

TEST_F(AnimationTest, DefaultClipPlaysByItselfWhenEnabled) {
    GameObject* deer = GameObject::Create("Doe");
    GameObject::Create("Arm", &deer->transform());
    deer->SetActive(false);
    auto* player = deer->AddComponent<Animation>();
    player->clips.push_back(Slide("Idle", 0, 10, WrapMode::Loop));
    player->clip = "Idle";
    deer->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Idle"));

    player->SetEnabled(false);
    Frames(1);  // a disabled player does not advance
    EXPECT_DOUBLE_EQ(player->GetState("Idle")->time, 0);
}

// ---- events ----

TEST_F(AnimationTest, EventsFireOncePerPassAtTheirTime) {
    AnimationClip gallop = Slide("Gallop", 0, 10, WrapMode::Loop);
    gallop.events = {NoteAt(0.5f, *root, "middle"), NoteAt(0, *root, "start")};
    animation->AddClip(gallop);
    animation->Play("Gallop");
    Frames(1);
    EXPECT_EQ(probe->Count("start"), 1);  // a clip that starts fires what lies at its start
    EXPECT_EQ(probe->Count("middle"), 0);
    Frames(1);
    EXPECT_EQ(probe->Count("middle"), 1);  // landed exactly on 0.5
    Frames(10);                            // to 3.0 s
    EXPECT_EQ(probe->Count("middle"), 3);
    EXPECT_EQ(probe->Count("start"), 4);

    // A frame that spans several passes fires each of them.
    probe->notes.clear();
    engine.RunFrame(0.3);
    animation->SetSpeed("Gallop", 10);
    engine.RunFrame(0.3);
    EXPECT_EQ(probe->Count("middle"), 3);

    // A ping-pong clip meets an event each way, and the events at its turns once per turn.
    AnimationClip sway = Slide("Sway", 0, 10, WrapMode::PingPong);
    sway.events = {NoteAt(0.5f, *root, "sway"), NoteAt(0, *root, "back"), NoteAt(1, *root, "far")};
    animation->AddClip(sway);
    probe->notes.clear();
    animation->Play("Sway");
    Frames(8);  // there and back
    EXPECT_EQ(probe->Count("sway"), 2);
    EXPECT_EQ(probe->Count("far"), 1);
    EXPECT_EQ(probe->Count("back"), 2);  // at the start and on the return
}

TEST_F(AnimationTest, EventsFirePlayingBackwardsInTheOrderPassed) {
    AnimationClip lower = Slide("Lower", 0, 10);
    lower.events = {NoteAt(0, *root, "start"), NoteAt(0.5f, *root, "middle"), NoteAt(1, *root, "end")};
    animation->AddClip(lower);
    animation->SetSpeed("Lower", -1);
    animation->SetNormalizedTime("Lower", 1);
    animation->Play("Lower");
    Frames(6);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"end", "middle", "start"}));
}

TEST_F(AnimationTest, AnEventCanPlayAnotherClipOnTheSamePlayer) {
    AnimationClip fire = Slide("Fire", 0, 10);
    AnimationEvent atEnd;
    atEnd.time = 1;
    atEnd.event.calls.push_back({root->Id(), "Animation", "Play", {Value(std::string("Idle"))}, false});
    fire.events.push_back(atEnd);
    animation->AddClip(fire);
    animation->AddClip(Slide("Idle", 3, 3, WrapMode::Loop));
    animation->Play("Fire");
    Frames(4);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FALSE(animation->IsPlaying("Fire"));
    EXPECT_NEAR(ArmX(), 10, 1e-5);  // this frame shows Fire's end; Idle from the next
    Frames(1);
    EXPECT_NEAR(ArmX(), 3, 1e-5);
}

// ---- other targets and copies ----

TEST_F(AnimationTest, FieldCurvesAnimateAComponentsFloatField) {
    AnimationClip look;
    look.name = "Look";
    look.fieldCurves.push_back({"", "AnimationProbe", "yaw", {{0, 0}, {1, 10}}});
    look.fieldCurves.push_back({"", "AnimationProbe", "missing", {{0, 0}}});
    animation->AddClip(look);
    Log::Clear();
    animation->Play("Look");
    Frames(2);
    EXPECT_NEAR(probe->yaw, 5, 1e-5);
    EXPECT_EQ(Log::CountContaining("AnimationProbe.missing"), 1u);
}

TEST_F(AnimationTest, ACopyPlaysItsOwnClipsAndItsEventsReachTheCopy) {
    AnimationClip gallop = Slide("Gallop", 0, 10, WrapMode::Loop);
    gallop.events = {NoteAt(0.5f, *root, "middle")};
    animation->AddClip(gallop);

    GameObject* copy = Instantiate(*root);
    auto* copied = copy->GetComponent<Animation>();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->clips.size(), 1u);
    copied->Play("Gallop");
    Frames(2);
    EXPECT_NEAR(copy->transform().Find("Arm")->localPosition().x, 5, 1e-5);
    EXPECT_EQ(copy->GetComponent<AnimationProbe>()->Count("middle"), 1);
    EXPECT_TRUE(probe->notes.empty());
    EXPECT_FALSE(animation->isPlaying());
}

// ---- animator ----

class AnimatorTest : public AnimationTest {
protected:
    Animator* animator = nullptr;

    void SetUp() override {
        animation->AddClip(Pose("Idle", 0, 0));
        animation->AddClip(Pose("Walk", 10, 0));
        animation->AddClip(Pose("Run", 20, 0));
        animator = root->AddComponent<Animator>();
        animator->parameters = {{"Walk", false}, {"Run", false}};
        animator->states = {{"Idle"}, {"Walk", "", 2}, {"Run"}};
        animator->defaultState = "Idle";
        animator->transitions = {
            {"Idle", "Walk", {{"Walk", true}}, 0.5f},
            {"Walk", "Idle", {{"Walk", false}}, 0},
            {"*", "Run", {{"Run", true}, {"Walk", false}}, 0},
        };
    }
};

TEST_F(AnimatorTest, ABoolChangeCrossFadesToTheNextState) {
    Frames(1);
    EXPECT_EQ(animator->currentState, "Idle");
    EXPECT_TRUE(animation->IsPlaying("Idle"));

    animator->SetBool("Walk", true);
    EXPECT_TRUE(animator->GetBool("Walk"));
    Frames(1);
    EXPECT_EQ(animator->currentState, "Walk");
    EXPECT_FLOAT_EQ(State("Walk").weight, 0.5f);
    EXPECT_FLOAT_EQ(State("Walk").speed, 2);  // the state's speed
    EXPECT_NEAR(ArmX(), 5, 1e-4);
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying("Idle"));
    EXPECT_NEAR(ArmX(), 10, 1e-4);

    animator->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(animator->currentState, "Idle");
    EXPECT_NEAR(ArmX(), 0, 1e-4);  // no cross-fade on this transition

    animator->SetBool("Run", true);  // from any state
    Frames(2);
    EXPECT_EQ(animator->currentState, "Run");
    EXPECT_NEAR(ArmX(), 20, 1e-4);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    Log::Clear();
    animator->transitions.push_back({"Idle", "Fly", {{"Flying", true}}, 0});
    Frames(1);
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", true);
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_EQ(animator->currentState, "Idle");
    EXPECT_EQ(Log::CountContaining("no parameter 'Jump'"), 1u);
    EXPECT_EQ(Log::CountContaining("unknown state 'Fly'"), 1u);
    EXPECT_EQ(Log::CountContaining("unknown parameter 'Flying'"), 1u);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClip) {
    animation->AddClip(Slide("Shoot", 0, 10, WrapMode::Once));
    animator->states.push_back({"Shoot"});
    animator->parameters.push_back({"Attacking", false});
    animator->transitions.push_back({"Idle", "Shoot", {{"Attacking", true}}, 0});
    AnimatorTransition back{"Shoot", "Idle", {}, 0};
    back.hasExitTime = true;
    back.exitTime = 0.75f;
    animator->transitions.push_back(back);

    animator->SetBool("Attacking", true);
    Frames(1);
    EXPECT_EQ(animator->currentState, "Shoot");
    animator->SetBool("Attacking", false);
    Frames(2);
    EXPECT_EQ(animator->currentState, "Shoot");
    Frames(1);  // the clip is three quarters through
    EXPECT_EQ(animator->currentState, "Idle");
}

// ---- scene data ----

using TestSupport::TempFolder;

constexpr const char* animatedScene = R"({
  "objects": [
    {"name": "Deer", "components": [
      {"type": "AnimationProbe"},
      {"type": "Animation", "clip": "Idle", "clips": [
        {"name": "Idle", "wrapMode": "Loop", "length": 1,
         "curves": [{"path": "Body/Head", "position": [{"time": 0, "value": [0, 1, 0]}],
                     "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]},
        {"name": "Walk", "wrapMode": "Loop",
         "curves": [{"path": "Body", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 4]}]}],
         "events": [{"time": 0.5, "event": [{"target": "/Deer", "call": "AnimationProbe.Note", "args": ["step"]}]}]}
      ]},
      {"type": "Animator", "defaultState": "Idle",
       "parameters": [{"name": "Walk"}],
       "states": [{"name": "Idle"}, {"name": "Walk", "speed": 2}],
       "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk"}], "duration": 0}]}
     ],
     "children": [{"name": "Body", "children": [{"name": "Head"}]}]}
  ]
})";

TEST(AnimationSceneDataTest, ClipsEventsAndStatesComeFromSceneData) {
    TempFolder assets;
    assets.Write("scenes/Animated.json", animatedScene);
    Engine::Options options;
    options.assetRoot = assets.root.string();
    Engine engine(options);
    std::string error;
    std::unique_ptr<Scene> scene = SceneLoader::LoadScene("Animated", error);
    ASSERT_TRUE(scene) << error;
    engine.scenes.Activate(std::move(scene));

    GameObject* deer = GameObject::Find("/Deer");
    ASSERT_TRUE(deer);
    Transform* head = deer->transform().Find("Body/Head");
    Transform* body = deer->transform().Find("Body");
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_NEAR(head->localPosition().y, 1, 1e-5);
    EXPECT_NEAR(head->localEulerAngles().y, 45, 1e-2);

    deer->GetComponent<Animator>()->SetBool("Walk", true);
    engine.RunFrame(0.25);  // at speed 2: half a second into Walk
    EXPECT_NEAR(body->localPosition().z, 1, 1e-5);
    EXPECT_EQ(deer->GetComponent<AnimationProbe>()->Count("step"), 1);
}

} // namespace

// The component calls over an object's life: their order, the activation cascade, enabling and
// disabling, and destruction at the end of the frame.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using Lines = std::vector<std::string>;

/// Writes "Object.Call" into a shared log for every engine call it gets.
class Recorder : public Component {
public:
    static inline Lines* log = nullptr;
    std::function<void()> onUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { log->push_back(name() + "." + call); }
};

class LifecycleTest : public ::testing::Test {
protected:
    Lines log;  // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;

    void SetUp() override {
        Recorder::log = &log;
        Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame keeps the logs short
    }
    Lines Take() { return std::exchange(log, {}); }
    void Frame() { engine.RunFrame(1.0 / 60.0); }

    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        object->AddComponent<Recorder>();
        return object;
    }
};

TEST_F(LifecycleTest, CallsComeInOrderOverAWholeLife) {
    GameObject* a = Make("A");
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));  // at once, when added to an active object
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    a->GetComponent<Recorder>()->onUpdate = [a] { Destroy(a); };
    Frame();
    // Destruction waits for the end of the frame: the late call still comes.
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    Frame();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(LifecycleTest, ActivationCascadesThroughTheHierarchy) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    GameObject* other = GameObject::Create("Q");
    Take();

    struct Step {
        const char* what;
        std::function<void()> action;
        Lines calls;
        bool childActive;
    };
    const std::vector<Step> steps = {
        {"parent off disables both", [&] { parent->SetActive(false); }, {"P.OnDisable", "C.OnDisable"}, false},
        {"child off under an inactive parent", [&] { child->SetActive(false); }, {}, false},
        {"parent on again: no second Awake", [&] { parent->SetActive(true); }, {"P.OnEnable"}, false},
        {"child on", [&] { child->SetActive(true); }, {"C.OnEnable"}, true},
        {"moved under an inactive object", [&] {
             other->SetActive(false);
             child->transform().SetParent(&other->transform());
         }, {"C.OnDisable"}, false},
        {"that object turned on", [&] { other->SetActive(true); }, {"C.OnEnable"}, true},
        {"moved back to a root", [&] { child->transform().SetParent(nullptr); }, {}, true},
        {"setting the same flag twice", [&] { child->SetActive(true); }, {}, true},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(Take(), step.calls) << step.what;
        EXPECT_EQ(child->activeInHierarchy(), step.childActive) << step.what;
        EXPECT_EQ(child->GetComponent<Recorder>()->isActiveAndEnabled(), step.childActive) << step.what;
    }
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, ObjectsFirstActiveLaterAwakeThen) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* child = Make("C", holder);
    GameObject::Create("Plain", &child->transform())->AddComponent<Recorder>();
    holder->AddComponent<Recorder>();
    Frame();
    EXPECT_EQ(Take(), Lines{});  // nothing is called on objects that were never active
    EXPECT_FALSE(child->activeInHierarchy());

    holder->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Holder.Awake", "Holder.OnEnable", "C.Awake", "C.OnEnable", "Plain.Awake",
                             "Plain.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"Holder.Start", "C.Start", "Plain.Start", "Holder.FixedUpdate", "C.FixedUpdate",
                             "Plain.FixedUpdate", "Holder.Update", "C.Update", "Plain.Update", "Holder.LateUpdate",
                             "C.LateUpdate", "Plain.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButGetsNoCallsUntilEnabled) {
    GameObject* object = GameObject::Create("D");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    object->SetActive(true);
    EXPECT_EQ(Take(), Lines{"D.Awake"});
    Frame();
    Frame();
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(recorder->isActiveAndEnabled());

    recorder->SetEnabled(true);
    EXPECT_EQ(Take(), Lines{"D.OnEnable"});
    Frame();
    EXPECT_EQ(Take(), (Lines{"D.Start", "D.FixedUpdate", "D.Update", "D.LateUpdate"}));

    recorder->SetEnabled(false);
    Frame();
    recorder->SetEnabled(true);
    Frame();  // enabled again: no second Start
    EXPECT_EQ(Take(), (Lines{"D.OnDisable", "D.OnEnable", "D.FixedUpdate", "D.Update", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameStartsBeforeItsFirstUpdateNextFrame) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* late = b->GetComponent<Recorder>();
    late->SetEnabled(false);
    Frame();
    Take();
    a->GetComponent<Recorder>()->onUpdate = [late] { late->SetEnabled(true); };
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "B.OnEnable", "A.LateUpdate"}));
    a->GetComponent<Recorder>()->onUpdate = nullptr;
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                             "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAnObjectTakesItsChildrenAtTheEndOfTheFrame) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    GameObject* grandchild = Make("G", child);
    Ref<GameObject> childRef(child);
    Ref<Recorder> grandchildRecorder(grandchild->GetComponent<Recorder>());
    Frame();
    Take();

    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the frame ends
    Frame();
    EXPECT_EQ(Take(), (Lines{"P.FixedUpdate", "C.FixedUpdate", "G.FixedUpdate", "P.Update", "C.Update", "G.Update",
                             "P.LateUpdate", "C.LateUpdate", "G.LateUpdate", "P.OnDisable", "C.OnDisable",
                             "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRecorder);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = Make("A");
    Frame();
    Take();
    Destroy(object->GetComponent<Recorder>());
    Destroy(&object->transform());  // a transform goes only with its object
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(object->components().size(), 1u);
    Frame();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(LifecycleTest, NeverActiveObjectIsDestroyedWithoutCalls) {
    GameObject* object = GameObject::Create("N");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Ref<GameObject> ref(object);
    Destroy(object);
    Frame();
    EXPECT_EQ(Take(), Lines{});  // OnDestroy only follows an Awake
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyHappensAtTheEndOfTheFrameItFallsDueIn) {
    struct Case {
        float timeScale;
        double delay;
        int lastFrameAlive;
    };
    const Case cases[] = {
        {1.0f, 0.0, 0},
        {1.0f, 0.5, 29},   // 0.5 s of game time is 30 frames at 60 frames a second
        {0.5f, 0.5, 59},   // game time runs at half speed
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        GameObject* object = Make("T");
        Ref<GameObject> ref(object);
        Destroy(object, c.delay);
        int frames = 0;
        while (ref && frames < 1000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames - 1, c.lastFrameAlive) << "scale " << c.timeScale << " delay " << c.delay;
    }
    Time::SetTimeScale(0.0f);
    GameObject* paused = Make("Paused");
    Ref<GameObject> ref(paused);
    Destroy(paused, 0.1);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(ref) << "a delay in game time does not run out while the game is paused";
}

/// Notes where the engine calls the modules during a frame.
class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(Lines& log) : log_(log) {}
    void BeginFrame() override { log_.push_back("system.BeginFrame"); }
    void PhysicsStep() override { log_.push_back("system.PhysicsStep"); }
    void AfterUpdate() override { log_.push_back("system.AfterUpdate"); }
    void Render() override { log_.push_back("system.Render"); }
    void EndFrame() override { log_.push_back("system.EndFrame"); }

private:
    Lines& log_;
};

Routine NoteEachFrame(Lines& log) {
    for (;;) {
        co_await NextFrame();
        log.push_back("routine");
        co_await WaitForEndOfFrame();
        log.push_back("end of frame");
    }
}

TEST_F(LifecycleTest, AFrameRunsItsStepsInOrder) {
    RecordingSystem system(log);
    engine.AddSystem(system);
    GameObject* a = Make("A");
    a->GetComponent<Recorder>()->StartRoutine(NoteEachFrame(log));
    Frame();
    Take();
    Destroy(a);
    Frame();
    EXPECT_EQ(Take(), (Lines{"system.BeginFrame", "A.FixedUpdate", "system.PhysicsStep", "A.Update", "routine",
                             "system.AfterUpdate", "A.LateUpdate", "system.Render", "end of frame", "A.OnDisable",
                             "A.OnDestroy", "system.EndFrame"}));
    engine.RemoveSystem(system);
}

TEST_F(LifecycleTest, CopyOfAnActiveObjectAwakesAtOnce) {
    GameObject* original = Make("O");
    Take();
    GameObject* copy = Instantiate(*original);
    EXPECT_EQ(Take(), (Lines{"O(Clone).Awake", "O(Clone).OnEnable"}));
    EXPECT_TRUE(copy->activeInHierarchy());
}

} // namespace

#include "Platform/Core/SceneLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/AssetNames.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

// ---- test-only components ----

enum class Mood { Calm, Alert, Fleeing = 5 };

} // namespace

SNIPER_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Fleeing", Mood::Fleeing});

namespace {

struct Waypoint {
    Vector3 position{0, 0, 0};
    float wait = 1;
    Ref<Transform> marker;
    void Bind(FieldVisitor& visitor) {
        Binder b(visitor);
        b("position", position)("wait", wait)("marker", marker);
    }
};

struct Settings {
    float speed = 2;
    int lives = 3;
    Waypoint home;
    void Bind(FieldVisitor& visitor) {
        Binder b(visitor);
        b("speed", speed)("lives", lives)("home", home);
    }
};

/// Receives the wired calls.
class LoaderTarget : public Component {
public:
    int hits = 0;
    int pings = 0;
    double lastScale = 0;
    bool lastFlag = false;
    std::string lastText;
    GameObject* lastObject = nullptr;

    void Hit(int amount, double scale, bool flag, std::string text, GameObject* who) {
        hits += amount;
        lastScale = scale;
        lastFlag = flag;
        lastText = std::move(text);
        lastObject = who;
    }
    void Ping() { ++pings; }
    void Bind(Binder& b) override {
        b("hits", hits).Operation("Hit", this, &LoaderTarget::Hit).Operation("Ping", this, &LoaderTarget::Ping);
    }
};
SNIPER_COMPONENT(LoaderTarget);

/// A component with a field called "type", like the game's animals.
class LoaderKind : public Component {
public:
    Mood type = Mood::Calm;
    void Bind(Binder& b) override { b("type", type); }
};
SNIPER_COMPONENT(LoaderKind);

/// A field of every kind the binder knows.
class LoaderProbe : public Component {
public:
    bool flag = false;
    int count = 7;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "default";
    Vector2 size{0, 0};
    Vector3 offset{0, 0, 0};
    Vector4 bounds{0, 0, 0, 0};
    Quaternion turn = Quaternions::identity;
    Quaternion turnExact = Quaternions::identity;
    Color tint;
    Color hexTint;
    Mood mood = Mood::Calm;
    Mood moodByNumber = Mood::Calm;
    Settings settings;
    std::vector<int> numbers{1, 2};
    std::vector<Waypoint> route;
    std::array<float, 3> weights{};
    Ref<GameObject> other;
    Ref<Transform> otherTransform;
    Ref<LoaderTarget> target;
    std::vector<Ref<GameObject>> friends;
    Ref<GameObject> spawn;
    SceneEvent onHit;

    int awakeCalls = 0;
    int enableCalls = 0;

    void Bind(Binder& b) override {
        b("flag", flag)("count", count)("speed", speed)("precise", precise)("label", label);
        b("size", size)("offset", offset)("bounds", bounds)("turn", turn)("turnExact", turnExact);
        b("tint", tint)("hexTint", hexTint)("mood", mood)("moodByNumber", moodByNumber)("settings", settings);
        b("numbers", numbers)("route", route)("weights", weights);
        b("other", other)("otherTransform", otherTransform)("target", target)("friends", friends)("spawn", spawn);
        b("onHit", onHit);
    }
    void Awake() override { ++awakeCalls; }
    void OnEnable() override { ++enableCalls; }
};
SNIPER_COMPONENT(LoaderProbe);

struct Pack {
    int size = 1;
    void Bind(FieldVisitor& visitor) { Binder{visitor}("size", size, Range{1, 20}); }
};

/// Counts, sizes and asset names, declared with their ranges and kinds.
class LoaderCounts : public Component {
public:
    int pellets = 1;
    int pool = 0;
    float scale = 1;
    std::vector<int> costs;
    Pack pack;
    std::string mesh;
    std::string sound;
    void Bind(Binder& b) override {
        b("pellets", pellets, Range{1, 12})("pool", pool, Range::AtLeast(0))("scale", scale, Range{0.5, 2});
        b("costs", costs, Range::AtLeast(0))("pack", pack);
        b("mesh", mesh, AssetKind::Mesh)("sound", sound, AssetKind::Sound);
    }
};
SNIPER_COMPONENT(LoaderCounts);

// ---- fixtures ----

using TestSupport::TempFolder;

/// Objects and components held by the template scene (loaded templates stay there on purpose).
std::size_t TemplateObjects() {
    std::size_t count = 0;
    for (GameObject* root : SceneManager::TemplateScene().roots())
        root->ForEachInHierarchy([&](GameObject& object) {
            count += 1 + object.components().size();
            return true;
        });
    return count;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { StartEngine({}); }
    void TearDown() override { engine.reset(); }

    void StartEngine(std::vector<std::string> overlays) {
        engine.reset();
        Engine::Options options;
        options.assetRoot = assets.root.string();
        options.assetOverlays = std::move(overlays);
        engine = std::make_unique<Engine>(options);
    }

    std::unique_ptr<Scene> Load(const std::string& name) {
        std::string error;
        std::unique_ptr<Scene> scene = SceneLoader::LoadScene(name, error);
        EXPECT_TRUE(scene) << error;
        EXPECT_TRUE(error.empty()) << error;
        return scene;
    }

    template <class T>
    static T* Component(const Scene& scene, std::string_view path) {
        GameObject* object = scene.FindByPath(path);
        EXPECT_TRUE(object) << "no " << path;
        return object ? object->GetComponent<T>() : nullptr;
    }

    TempFolder assets;
    std::unique_ptr<Engine> engine;
};

// ---- fields, references and wired calls ----

constexpr const char* everyKindScene = R"({
  "objects": [
    {"name": "Probe", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
      {"type": "LoaderProbe",
       "flag": true, "count": -4, "speed": 3.5, "precise": 0.125, "label": "hello",
       "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4],
       "turn": [0, 90, 0], "turnExact": [0, 0.70710678, 0, 0.70710678],
       "tint": [0.5, 0.25, 1], "hexTint": "#FF800080",
       "mood": "Alert", "moodByNumber": 5,
       "settings": {"speed": 9, "home": {"position": [4, 5, 6], "marker": "/Targets/Dummy"}},
       "numbers": [10, 20, 30],
       "route": [{"wait": 2}, {"position": [1, 1, 1], "marker": "/Probe"}],
       "weights": [0.5, 1.5, 2.5],
       "other": "/Targets/Dummy",
       "otherTransform": "/Targets",
       "target": "/Targets/Dummy",
       "friends": ["/Targets", null, "/Probe"],
       "onHit": [
         {"target": "/Targets/Dummy", "call": "LoaderTarget.Hit", "args": [3, 2.5, true, "boom", {"ref": "/Probe"}]},
         {"target": "/Targets/Dummy", "call": "LoaderTarget.Ping"}
       ]}
     ]},
    {"name": "Plain", "active": false, "components": [{"type": "LoaderProbe", "enabled": false}]},
    {"name": "Targets", "components": [{"component": "LoaderKind", "type": "Fleeing"}], "children": [
      {"name": "Dummy", "components": [{"type": "LoaderTarget"}, {"type": "LoaderKind"}]}
    ]}
  ]
})";

TEST_F(SceneLoaderTest, ReadsEveryKindOfFieldAndObjectKey) {
    assets.Write("scenes/Every.json", everyKindScene);
    std::unique_ptr<Scene> scene = Load("Every");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Every");
    ASSERT_EQ(scene->roots().size(), 3u);

    GameObject* probeObject = scene->FindByPath("/Probe");
    ASSERT_TRUE(probeObject);
    EXPECT_EQ(probeObject->tag(), "Player");
    EXPECT_EQ(probeObject->layer(), 8);
    const Transform& placed = probeObject->transform();
    EXPECT_EQ(placed.localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(placed.localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(placed.localScale(), Vector3(2, 2, 2));

    auto* probe = probeObject->GetComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -4);
    EXPECT_FLOAT_EQ(probe->speed, 3.5f);
    EXPECT_DOUBLE_EQ(probe->precise, 0.125);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->size, Vector2(1, 2));
    EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
    EXPECT_EQ(probe->bounds, Vector4(1, 2, 3, 4));
    EXPECT_LT(Quaternions::Angle(probe->turn, Quaternions::FromEuler({0, 90, 0})), 0.01f);
    EXPECT_LT(Quaternions::Angle(probe->turnExact, Quaternions::FromEuler({0, 90, 0})), 0.01f);
    EXPECT_EQ(probe->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_FLOAT_EQ(probe->hexTint.r, 1);
    EXPECT_FLOAT_EQ(probe->hexTint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(probe->hexTint.b, 0);
    EXPECT_FLOAT_EQ(probe->hexTint.a, 128 / 255.0f);
    EXPECT_EQ(probe->mood, Mood::Alert);
    EXPECT_EQ(probe->moodByNumber, Mood::Fleeing);

    // Nested records keep the defaults of the keys the file leaves out.
    EXPECT_FLOAT_EQ(probe->settings.speed, 9);
    EXPECT_EQ(probe->settings.lives, 3);
    EXPECT_EQ(probe->settings.home.position, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(probe->settings.home.wait, 1);

    EXPECT_EQ(probe->numbers, (std::vector<int>{10, 20, 30}));
    ASSERT_EQ(probe->route.size(), 2u);
    EXPECT_FLOAT_EQ(probe->route[0].wait, 2);
    EXPECT_EQ(probe->route[1].position, Vector3(1, 1, 1));
    EXPECT_EQ(probe->weights, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));

    // References, forward ones included, each adapted to what its field holds.
    GameObject* dummy = scene->FindByPath("/Targets/Dummy");
    ASSERT_TRUE(dummy);
    EXPECT_EQ(probe->other.Get(), dummy);
    EXPECT_EQ(probe->otherTransform.Get(), &scene->FindByPath("/Targets")->transform());
    EXPECT_EQ(probe->target.Get(), dummy->GetComponent<LoaderTarget>());
    EXPECT_EQ(probe->settings.home.marker.Get(), &dummy->transform());
    EXPECT_EQ(probe->route[1].marker.Get(), &probeObject->transform());
    EXPECT_FALSE(probe->route[0].marker);
    ASSERT_EQ(probe->friends.size(), 3u);
    EXPECT_EQ(probe->friends[0].Get(), scene->FindByPath("/Targets"));
    EXPECT_FALSE(probe->friends[1]);
    EXPECT_EQ(probe->friends[2].Get(), probeObject);
    ASSERT_EQ(probe->onHit.calls.size(), 2u);
    EXPECT_FALSE(probe->onHit.calls[0].useEventArgs);
    EXPECT_TRUE(probe->onHit.calls[1].useEventArgs);

    // A field called "type" is set when the entry names its component under "component".
    EXPECT_EQ(Component<LoaderKind>(*scene, "/Targets")->type, Mood::Fleeing);
    EXPECT_EQ(dummy->GetComponent<LoaderKind>()->type, Mood::Calm);

    // An object and a component with no keys keep their defaults; the flags are read.
    GameObject* plain = scene->FindByPath("/Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->tag(), "Untagged");
    auto* defaults = plain->GetComponent<LoaderProbe>();
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->enabled());
    EXPECT_EQ(defaults->count, 7);
    EXPECT_EQ(defaults->label, "default");
    EXPECT_EQ(defaults->numbers, (std::vector<int>{1, 2}));
    EXPECT_FALSE(defaults->other);
}

TEST_F(SceneLoaderTest, CallsRunOnlyOnceTheSceneIsLiveAndWiredEventsReachTheirOperations) {
    assets.Write("scenes/Every.json", everyKindScene);
    std::unique_ptr<Scene> scene = Load("Every");
    ASSERT_TRUE(scene);
    Scene* built = scene.get();
    auto* probe = Component<LoaderProbe>(*built, "/Probe");
    auto* target = Component<LoaderTarget>(*built, "/Targets/Dummy");
    ASSERT_TRUE(probe && target);
    EXPECT_FALSE(built->live());
    EXPECT_FALSE(probe->gameObject().activeInHierarchy());
    EXPECT_EQ(probe->awakeCalls, 0);
    EXPECT_EQ(probe->enableCalls, 0);

    engine->scenes.Activate(std::move(scene));
    EXPECT_EQ(SceneManager::ActiveScene(), built);
    EXPECT_EQ(probe->awakeCalls, 1);
    EXPECT_EQ(probe->enableCalls, 1);
    EXPECT_EQ(Component<LoaderProbe>(*built, "/Plain")->awakeCalls, 0);  // its object is inactive

    probe->onHit.Invoke();
    EXPECT_EQ(target->hits, 3);
    EXPECT_DOUBLE_EQ(target->lastScale, 2.5);
    EXPECT_TRUE(target->lastFlag);
    EXPECT_EQ(target->lastText, "boom");
    EXPECT_EQ(target->lastObject, &probe->gameObject());
    EXPECT_EQ(target->pings, 1);
}

TEST_F(SceneLoaderTest, SceneManagerLoadsTheFileAtTheEndOfTheFrame) {
    assets.Write("scenes/Every.json", everyKindScene);
    ASSERT_TRUE(SceneManager::LoadScene("Every"));
    EXPECT_EQ(SceneManager::ActiveScene()->name(), "Empty");
    engine->RunFrame(1.0 / 60);
    ASSERT_EQ(SceneManager::ActiveScene()->name(), "Every");
    EXPECT_EQ(Component<LoaderProbe>(*SceneManager::ActiveScene(), "/Probe")->awakeCalls, 1);
}

// ---- templates ----

constexpr const char* deerTemplate = R"({
  "object": {"name": "Deer", "tag": "Animal",
    "components": [{"type": "LoaderProbe", "label": "deer", "other": "/Deer/Body/Head", "otherTransform": "/Deer/Body",
      "onHit": [{"target": "/Deer/Body/Head", "call": "LoaderTarget.Hit", "args": [1, 1.0, false, "t", {"ref": "/Deer/Body"}]}]}],
    "children": [
      {"name": "Body", "children": [
        {"name": "Head", "tag": "Head", "components": [{"type": "LoaderTarget"}]}
      ]}
    ]}
})";

constexpr const char* herdScene = R"({
  "objects": [
    {"name": "Level", "children": [
      {"template": "prefabs/Deer.json", "name": "Deer_1", "position": [1, 0, 0]},
      {"template": "prefabs/Deer.json", "name": "Deer_2", "position": [5, 0, 0], "layer": 9,
       "components": [{"type": "LoaderTarget", "hits": 4}],
       "children": [{"name": "Collar"}],
       "overrides": [
         {"path": "", "components": [{"type": "LoaderProbe", "label": "big", "count": 11}]},
         {"path": "Body/Head", "tag": "Trophy", "active": false, "components": [{"type": "LoaderTarget", "hits": 2}]}
       ]}
    ]},
    {"name": "Watcher", "components": [
      {"type": "LoaderProbe", "other": "/Level/Deer_2/Body/Head", "spawn": "template:prefabs/Deer.json"}]}
  ]
})";

TEST_F(SceneLoaderTest, PlacedTemplatesAreIndependentCopiesWithTheirOverrides) {
    assets.Write("prefabs/Deer.json", deerTemplate);
    assets.Write("scenes/Herd.json", herdScene);
    std::unique_ptr<Scene> scene = Load("Herd");
    ASSERT_TRUE(scene);

    GameObject* deer1 = scene->FindByPath("/Level/Deer_1");
    GameObject* deer2 = scene->FindByPath("/Level/Deer_2");
    GameObject* head1 = scene->FindByPath("/Level/Deer_1/Body/Head");
    GameObject* head2 = scene->FindByPath("/Level/Deer_2/Body/Head");
    ASSERT_TRUE(deer1 && deer2 && head1 && head2);
    EXPECT_NE(head1, head2);
    EXPECT_EQ(deer1->tag(), "Animal");
    EXPECT_EQ(deer1->transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(deer2->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(deer2->layer(), 9);

    // Inner references point into their own copy.
    auto* probe1 = deer1->GetComponent<LoaderProbe>();
    auto* probe2 = deer2->GetComponent<LoaderProbe>();
    ASSERT_TRUE(probe1 && probe2);
    EXPECT_EQ(probe1->other.Get(), head1);
    EXPECT_EQ(probe2->other.Get(), head2);
    EXPECT_EQ(probe2->otherTransform.Get(), &scene->FindByPath("/Level/Deer_2/Body")->transform());

    // Overrides change one copy only; keys they leave out keep the template's values.
    EXPECT_EQ(probe1->label, "deer");
    EXPECT_EQ(probe1->count, 7);
    EXPECT_EQ(probe2->label, "big");
    EXPECT_EQ(probe2->count, 11);
    EXPECT_EQ(deer2->GetComponents<LoaderProbe>().size(), 1u);
    EXPECT_EQ(head1->tag(), "Head");
    EXPECT_TRUE(head1->activeSelf());
    EXPECT_EQ(head2->tag(), "Trophy");
    EXPECT_FALSE(head2->activeSelf());
    EXPECT_EQ(head1->GetComponent<LoaderTarget>()->hits, 0);
    EXPECT_EQ(head2->GetComponent<LoaderTarget>()->hits, 2);

    // Extra components and children go on the placed root only.
    ASSERT_TRUE(deer2->GetComponent<LoaderTarget>());
    EXPECT_EQ(deer2->GetComponent<LoaderTarget>()->hits, 4);
    EXPECT_FALSE(deer1->GetComponent<LoaderTarget>());
    EXPECT_TRUE(scene->FindByPath("/Level/Deer_2/Collar"));
    EXPECT_FALSE(scene->FindByPath("/Level/Deer_1/Collar"));

    // A scene reference reaches into a copy; a template reference names the stored template root.
    auto* watcher = Component<LoaderProbe>(*scene, "/Watcher");
    EXPECT_EQ(watcher->other.Get(), head2);
    GameObject* stored = watcher->spawn.Get();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->scene(), &SceneManager::TemplateScene());
    EXPECT_EQ(stored->name(), "Deer");
    EXPECT_FALSE(stored->activeInHierarchy());
    EXPECT_EQ(SceneManager::TemplateScene().roots().size(), 1u);  // loaded once

    // Wired calls of a copy reach its own objects, their object arguments included.
    engine->scenes.Activate(std::move(scene));
    probe1->onHit.Invoke();
    EXPECT_EQ(head1->GetComponent<LoaderTarget>()->hits, 1);
    EXPECT_EQ(head1->GetComponent<LoaderTarget>()->lastObject, head1->ParentObject());
    EXPECT_EQ(head2->GetComponent<LoaderTarget>()->hits, 2);

    // Copies made at run time from the stored template are whole too.
    GameObject* spawned = Instantiate(*stored);
    EXPECT_EQ(spawned->GetComponent<LoaderProbe>()->other.Get(), &spawned->transform().Find("Body/Head")->gameObject());
    EXPECT_EQ(spawned->GetComponent<LoaderProbe>()->awakeCalls, 1);
}

TEST_F(SceneLoaderTest, TemplatesPlaceOtherTemplates) {
    assets.Write("prefabs/Deer.json", deerTemplate);
    assets.Write("prefabs/Pair.json", R"({"object": {"name": "Pair", "children": [
        {"template": "prefabs/Deer.json", "name": "Left"},
        {"template": "prefabs/Deer.json", "name": "Right", "overrides": [{"path": "Body/Head", "tag": "Right"}]}]}})");
    assets.Write("scenes/Pairs.json", R"({"objects": [
        {"template": "prefabs/Pair.json"},
        {"template": "prefabs/Pair.json", "name": "Other"}]})");
    std::unique_ptr<Scene> scene = Load("Pairs");
    ASSERT_TRUE(scene);
    GameObject* left = scene->FindByPath("/Pair/Left");
    GameObject* right = scene->FindByPath("/Other/Right/Body/Head");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetComponent<LoaderProbe>()->other.Get(), scene->FindByPath("/Pair/Left/Body/Head"));
    EXPECT_EQ(right->tag(), "Right");
    EXPECT_EQ(scene->FindByPath("/Pair/Left/Body/Head")->tag(), "Head");
}

// ---- the overlay folder ----

TEST_F(SceneLoaderTest, OverlayFilesTakeThePlaceOfShippedOnes) {
    TempFolder overlay;
    assets.Write("scenes/Demo.json", R"({"objects": [{"template": "prefabs/Thing.json"},
        {"name": "Label", "components": [{"type": "LoaderProbe", "label": "shipped"}]}]})");
    assets.Write("prefabs/Thing.json", R"({"object": {"name": "Thing", "tag": "Shipped"}})");
    overlay.Write("prefabs/Thing.json", R"({"object": {"name": "Thing", "tag": "Modded"}})");
    StartEngine({overlay.root.string()});

    std::unique_ptr<Scene> scene = Load("Demo");
    ASSERT_TRUE(scene);
    EXPECT_EQ(Component<LoaderProbe>(*scene, "/Label")->label, "shipped");  // no overlay file: the shipped one
    EXPECT_EQ(scene->FindByPath("/Thing")->tag(), "Modded");

    overlay.Write("scenes/Demo.json", R"({"objects": [{"name": "Label", "components": [{"type": "LoaderProbe", "count": "x"}]}]})");
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene("Demo", error));
    EXPECT_NE(error.find((overlay.root / "scenes/Demo.json").string()), std::string::npos) << error;
}

// ---- background loads ----

std::string BigScene(int count) {
    // Each object refers to the next one, so every reference is a forward one.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        const std::string next = "/Item" + std::to_string((i + 1) % count);
        text += R"({"name": "Item)" + std::to_string(i) + R"(", "components": [{"type": "LoaderProbe", "count": )" +
                std::to_string(i) + R"(, "other": ")" + next + R"("}]})";
    }
    return text + "]}";
}

TEST_F(SceneLoaderTest, BackgroundLoadSpreadsOverFramesAndWaitsForActivation) {
    assets.Write("scenes/Big.json", BigScene(1500));
    std::shared_ptr<SceneLoadOperation> operation = SceneManager::LoadSceneAsync("Big");
    ASSERT_FALSE(operation->failed()) << operation->error();
    operation->allowSceneActivation = false;
    EXPECT_EQ(operation->progress(), 0.0f);

    std::vector<float> seen;
    for (int frame = 0; frame < 100 && operation->progress() < 0.9f; ++frame) {
        engine->RunFrame(1.0 / 60);
        seen.push_back(operation->progress());
    }
    ASSERT_GE(seen.size(), 4u) << "the build should take several frames";
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen[seen.size() - 2], 0.9f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);

    for (int frame = 0; frame < 5; ++frame) engine->RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(SceneManager::ActiveScene()->name(), "Empty");

    operation->allowSceneActivation = true;
    engine->RunFrame(1.0 / 60);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->failed());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    Scene* active = SceneManager::ActiveScene();
    ASSERT_EQ(active->name(), "Big");
    EXPECT_EQ(active->roots().size(), 1500u);
    auto* last = Component<LoaderProbe>(*active, "/Item1499");
    EXPECT_EQ(last->count, 1499);
    EXPECT_EQ(last->other.Get(), active->FindByPath("/Item0"));
    EXPECT_EQ(last->awakeCalls, 1);
}

TEST_F(SceneLoaderTest, FailedBackgroundLoadReportsAndKeepsTheCurrentScene) {
    std::string text = BigScene(600);
    text.replace(text.rfind("\"/Item0\""), 8, "\"/Nobody\"");
    assets.Write("scenes/Broken.json", text);
    Scene* before = SceneManager::ActiveScene();
    const std::size_t alive = Object::AliveCount();

    std::shared_ptr<SceneLoadOperation> operation = SceneManager::LoadSceneAsync("Broken");
    for (int frame = 0; frame < 50 && !operation->isDone(); ++frame) engine->RunFrame(1.0 / 60);
    ASSERT_TRUE(operation->isDone());
    ASSERT_TRUE(operation->failed());
    EXPECT_NE(operation->error().find("scenes/Broken.json: /Item599: LoaderProbe.other: no object '/Nobody'"),
              std::string::npos)
        << operation->error();
    EXPECT_EQ(SceneManager::ActiveScene(), before);
    EXPECT_EQ(Object::AliveCount(), alive);

    std::shared_ptr<SceneLoadOperation> missing = SceneManager::LoadSceneAsync("Missing");
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(missing->error().find("scenes/Missing.json"), std::string::npos);
}

// ---- counts, sizes and asset names ----

TEST_F(SceneLoaderTest, CountsAtTheEndsOfTheirRangesLoadAndAssetNamesMeetTheCatalogueWhereThereIsOne) {
    assets.Write("scenes/Counts.json", R"({"objects": [{"name": "A", "components": [{"type": "LoaderCounts",
        "pellets": 12, "pool": 0, "scale": 0.5, "costs": [0, 7], "pack": {"size": 20},
        "mesh": "Animal/Deer Body.v2", "sound": "Fire"}]}]})");
    {
        // Without catalogues (an engine without the game's content) any plain name passes.
        const auto scene = Load("Counts");
        const auto* counts = Component<LoaderCounts>(*scene, "/A");
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->pellets, 12);
        EXPECT_EQ(counts->pool, 0);
        EXPECT_FLOAT_EQ(counts->scale, 0.5f);
        EXPECT_EQ(counts->costs, (std::vector<int>{0, 7}));
        EXPECT_EQ(counts->pack.size, 20);
        EXPECT_EQ(counts->mesh, "Animal/Deer Body.v2");
    }
    AssetNames::Current().SetCatalogue(AssetKind::Mesh, [](std::string_view name) { return name == "Animal/Deer Body.v2"; });
    AssetNames::Current().SetCatalogue(AssetKind::Sound, [](std::string_view name) { return name == "Shot"; });
    const std::string error = engine->scenes.LoadNow("Counts");
    EXPECT_NE(error.find("scenes/Counts.json: /A: LoaderCounts.sound: no sound clip 'Fire'"), std::string::npos) << error;
    AssetNames::Current().SetCatalogue(AssetKind::Sound, [](std::string_view name) { return name == "Fire"; });
    EXPECT_EQ(engine->scenes.LoadNow("Counts"), "");
}

// ---- errors ----

struct ErrorCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, content
    std::string scene;
    std::vector<std::string> expected;                       // parts of the message
};

void PrintTo(const ErrorCase& errorCase, std::ostream* out) { *out << errorCase.name; }

constexpr const char* probeObject = R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [%s]}]}]})";

std::string WithProbe(const std::string& component) {
    std::string text = probeObject;
    text.replace(text.find("%s"), 2, component);
    return text;
}

/// Objects nested count levels deep, each the only child of the one above.
std::string NestedObjects(int count) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < count; ++i) text += "]}";
    return text + "]}";
}

std::vector<ErrorCase> ErrorCases() {
    const std::string deer = deerTemplate;
    const std::string deepValue = std::string(100000, '[') + std::string(100000, ']');
    return {
        {"TooDeep", {{"scenes/Bad.json", NestedObjects(150)}}, "Bad", {"scenes/Bad.json: /N/N/N", "nest more than 100"}},
        {"DeeplyNestedValue", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": )" + deepValue + "}]}"}},
         "Bad", {"scenes/Bad.json: /A: position: expected [x, y, z], got a list of 1 values"}},
        {"MissingFile", {}, "Nope", {"scenes/Nope.json", "no such file"}},
        {"NotASceneName", {{"data/config.json", R"({"objects": []})"}}, "../data/config", {"'../data/config' is not a scene name"}},
        {"SceneNameWithAFolder", {{"scenes/sub/A.json", R"({"objects": []})"}}, "sub/A", {"'sub/A' is not a scene name"}},
        {"PositionBeyondAFloat", {{"scenes/Bad.json", R"({"objects": [{"name": "Rock", "position": [3e39, 0, 0]}]})"}}, "Bad",
         {"scenes/Bad.json: /Rock: position: expected [x, y, z], got [3e+39"}},
        {"FieldBeyondAFloat", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "speed": -1e300})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderProbe.speed: expected a number within a float's range, got -1e+300"}},
        {"SyntaxError", {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\": }\n]}"}}, "Bad",
         {"scenes/Bad.json: line 3, column", "syntax error"}},
        {"NotAnObjectList", {{"scenes/Bad.json", R"({"objects": {"name": "A"}})"}}, "Bad",
         {"scenes/Bad.json", "\"objects\""}},
        {"UnknownTopKey", {{"scenes/Bad.json", R"({"objects": [], "object": {}})"}}, "Bad",
         {"scenes/Bad.json", "unknown key 'object'"}},
        {"UnnamedObject", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})"}}, "Bad",
         {"scenes/Bad.json: /A: children[0]", "needs a \"name\""}},
        {"UnknownObjectKey", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})"}},
         "Bad", {"scenes/Bad.json: /A/B: unknown key 'colour'"}},
        {"WrongObjectValue", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": [1, 2]}]})"}}, "Bad",
         {"scenes/Bad.json: /A: position: expected [x, y, z], got [1,2]"}},
        {"LayerOutOfRange", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "layer": 32}]})"}}, "Bad",
         {"scenes/Bad.json: /A: layer:", "0..31"}},
        {"UnknownComponent", {{"scenes/Bad.json", WithProbe(R"({"type": "NoSuchThing"})")}}, "Bad",
         {"scenes/Bad.json: /A/B: components[0]: unknown component type 'NoSuchThing'"}},
        {"UnknownField", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "cuont": 1})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderProbe.cuont: unknown field", "count"}},
        {"WrongType", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "count": "abc"})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderProbe.count: expected an integer, got \"abc\""}},
        {"NotWhole", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "count": 2.5})")}}, "Bad",
         {"/A/B: LoaderProbe.count: expected an integer, got 2.5"}},
        {"BadColour", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "tint": "#GG0000"})")}}, "Bad",
         {"/A/B: LoaderProbe.tint: expected [r, g, b]"}},
        {"EnumName", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "mood": "Angry"})")}}, "Bad",
         {"/A/B: LoaderProbe.mood: expected one of Calm, Alert, Fleeing, got \"Angry\""}},
        {"EnumNumber", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "mood": 3})")}}, "Bad",
         {"/A/B: LoaderProbe.mood: expected one of"}},
        {"NestedRecord", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "settings": {"home": {"wait": "long"}}})")}},
         "Bad", {"scenes/Bad.json: /A/B: LoaderProbe.settings.home.wait: expected a number"}},
        {"UnknownRecordField", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "settings": {"sped": 1}})")}}, "Bad",
         {"/A/B: LoaderProbe.settings.sped: unknown field", "speed, lives, home"}},
        {"ListElement", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "route": [{"wait": 1}, {"wiat": 2}]})")}},
         "Bad", {"/A/B: LoaderProbe.route[1].wiat: unknown field"}},
        {"FixedArraySize", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "weights": [1, 2]})")}}, "Bad",
         {"/A/B: LoaderProbe.weights: expected a list of 3 elements, got 2"}},
        {"DanglingReference", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "other": "/A/Nowhere"})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderProbe.other: no object '/A/Nowhere' (dangling reference)"}},
        {"ReferenceInList", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "friends": ["/A", "/Z"]})")}}, "Bad",
         {"/A/B: LoaderProbe.friends[1]: no object '/Z'"}},
        {"ReferenceLacksComponent", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "target": "/A"})")}}, "Bad",
         {"/A/B: LoaderProbe.target: '/A' has no LoaderTarget"}},
        {"ReferenceNotAPath", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "other": 4})")}}, "Bad",
         {"/A/B: LoaderProbe.other: expected a path"}},
        {"CallUnknownOperation",
         {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "onHit": [{"target": "/A/B", "call": "LoaderProbe.Explode"}]})")}},
         "Bad", {"/A/B: LoaderProbe.onHit[0].call: LoaderProbe has no operation 'Explode'"}},
        {"CallTargetLacksComponent",
         {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "onHit": [{"target": "/A", "call": "LoaderTarget.Ping"}]})")}},
         "Bad", {"/A/B: LoaderProbe.onHit[0].call: '/A' has no LoaderTarget"}},
        {"CallArgumentCount",
         {{"scenes/Bad.json",
           R"({"objects": [{"name": "T", "components": [{"type": "LoaderTarget"}]},
               {"name": "B", "components": [{"type": "LoaderProbe", "onHit": [{"target": "/T", "call": "LoaderTarget.Hit", "args": [1]}]}]}]})"}},
         "Bad", {"/B: LoaderProbe.onHit[0].args: LoaderTarget.Hit takes 5 argument(s), got 1"}},
        {"CallDanglingArgument",
         {{"scenes/Bad.json",
           R"({"objects": [{"name": "T", "components": [{"type": "LoaderTarget"}]},
               {"name": "B", "components": [{"type": "LoaderProbe", "onHit": [{"target": "/T", "call": "LoaderTarget.Hit", "args": [1, 2, true, "x", {"ref": "/Q"}]}]}]}]})"}},
         "Bad", {"/B: LoaderProbe.onHit[0].args[4]: no object '/Q'"}},
        {"UnknownTemplate", {{"scenes/Bad.json", R"({"objects": [{"template": "prefabs/Dear.json", "name": "Deer_1"}]})"}},
         "Bad", {"scenes/Bad.json: /Deer_1: template: prefabs/Dear.json: no such file"}},
        {"UnknownTemplateReference",
         {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderProbe", "spawn": "template:prefabs/Dear.json"})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderProbe.spawn: template: prefabs/Dear.json: no such file"}},
        {"OverridePath",
         {{"prefabs/Deer.json", deer},
          {"scenes/Bad.json", R"({"objects": [{"template": "prefabs/Deer.json", "name": "Deer_1", "overrides": [{"path": "Body/Hed", "tag": "x"}]}]})"}},
         "Bad", {"scenes/Bad.json: /Deer_1: overrides[0]: no object 'Body/Hed'"}},
        {"OverrideField",
         {{"prefabs/Deer.json", deer},
          {"scenes/Bad.json", R"({"objects": [{"template": "prefabs/Deer.json", "name": "Deer_1", "overrides": [{"path": "Body/Head", "components": [{"type": "LoaderTarget", "hits": true}]}]}]})"}},
         "Bad", {"scenes/Bad.json: /Deer_1/Body/Head: LoaderTarget.hits: expected an integer, got true"}},
        {"ErrorInsideTemplate",
         {{"prefabs/Broken.json", R"({"object": {"name": "Broken", "children": [{"name": "Part", "components": [{"type": "LoaderProbe", "speed": "fast"}]}]}})"},
          {"scenes/Bad.json", R"({"objects": [{"name": "Level", "children": [{"template": "prefabs/Broken.json"}]}]})"}},
         "Bad", {"scenes/Bad.json: /Level/Broken: template: prefabs/Broken.json: /Broken/Part: LoaderProbe.speed: expected a number"}},
        {"CountBelowItsRange", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "pellets": 0})")}}, "Bad",
         {"scenes/Bad.json: /A/B: LoaderCounts.pellets: expected an integer from 1 to 12, got 0"}},
        {"CountAboveItsRange", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "pellets": 2147483647})")}}, "Bad",
         {"/A/B: LoaderCounts.pellets: expected an integer from 1 to 12, got 2147483647"}},
        {"NegativeCount", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "pool": -2147483648})")}}, "Bad",
         {"/A/B: LoaderCounts.pool: expected an integer of at least 0, got -2147483648"}},
        {"SizeOutOfRange", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "scale": 0.25})")}}, "Bad",
         {"/A/B: LoaderCounts.scale: expected a number from 0.5 to 2, got 0.25"}},
        {"RangedCountNotWhole", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "pool": 1.5})")}}, "Bad",
         {"/A/B: LoaderCounts.pool: expected an integer, got 1.5"}},
        {"CountInAList", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "costs": [5, -1]})")}}, "Bad",
         {"/A/B: LoaderCounts.costs[1]: expected an integer of at least 0, got -1"}},
        {"CountInARecord", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "pack": {"size": -3}})")}}, "Bad",
         {"/A/B: LoaderCounts.pack.size: expected an integer from 1 to 20, got -3"}},
        {"CountInAnOverride",
         {{"prefabs/Deer.json", deer},
          {"scenes/Bad.json", R"({"objects": [{"template": "prefabs/Deer.json", "name": "Deer_1", "overrides": [{"path": "Body", "components": [{"type": "LoaderCounts", "pool": -1}]}]}]})"}},
         "Bad", {"scenes/Bad.json: /Deer_1/Body: LoaderCounts.pool: expected an integer of at least 0, got -1"}},
        {"AssetNameOutOfTheAssets", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "mesh": "../../etc/passwd"})")}},
         "Bad", {"/A/B: LoaderCounts.mesh: expected a plain name", "got '../../etc/passwd'"}},
        {"AssetNameFromTheRoot", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "sound": "/etc/passwd"})")}},
         "Bad", {"/A/B: LoaderCounts.sound: expected a plain name", "got '/etc/passwd'"}},
        {"AssetNameWithABackslash", {{"scenes/Bad.json", WithProbe(R"({"type": "LoaderCounts", "mesh": "Deer\\..\\x"})")}},
         "Bad", {"/A/B: LoaderCounts.mesh: expected a plain name (letters"}},
        {"TemplatePlacesItself",
         {{"prefabs/A.json", R"({"object": {"name": "A", "children": [{"template": "prefabs/B.json"}]}})"},
          {"prefabs/B.json", R"({"object": {"name": "B", "children": [{"template": "prefabs/A.json", "name": "Again"}]}})"},
          {"scenes/Bad.json", R"({"objects": [{"template": "prefabs/A.json"}]})"}},
         "Bad", {"scenes/Bad.json: /A: template: prefabs/A.json: /A/B: template: prefabs/B.json: /B/Again",
                 "prefabs/A.json uses itself (prefabs/A.json -> prefabs/B.json -> prefabs/A.json)"}},
    };
}

class SceneLoaderErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneLoaderErrorTest, StopsWithOneMessageAndLeavesNothingBehind) {
    const ErrorCase& errorCase = GetParam();
    for (const auto& [path, text] : errorCase.files) assets.Write(path, text);
    Scene* before = SceneManager::ActiveScene();
    const std::size_t alive = Object::AliveCount() - TemplateObjects();

    const std::string error = engine->scenes.LoadNow(errorCase.scene);
    for (const std::string& part : errorCase.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(SceneManager::ActiveScene(), before);
    EXPECT_EQ(Object::AliveCount() - TemplateObjects(), alive) << "a failed load left objects behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrorTest, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

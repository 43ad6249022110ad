// The playable animal templates: each carries its behaviour, hit points wired to its death, the
// head and body colliders on the animals' layer, and fitting values; a level places one on a
// route whose end is its escape, and a real ray finds its head.
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Support/TempFolder.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/QorvanAnimalDamage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

// One row for each template: its name gives both the file to load and the expected root name, and
// healthBar says whether the behaviour must have a fill.
struct Expected {
    std::string name;
    AnimalTypeEnum type;
    bool healthBar;  // the tougher ones, which take more than one shot
};
const std::vector<Expected> animals = {
    {"Deer", AnimalTypeEnum::TARGET, false}, {"Boar", AnimalTypeEnum::TARGET, true},
    {"Wolf", AnimalTypeEnum::TARGET, false}, {"Bear", AnimalTypeEnum::TARGET, true},
    {"Lion", AnimalTypeEnum::TARGET, true},  {"Rhino", AnimalTypeEnum::TARGET, true},
    {"Hyena", AnimalTypeEnum::TARGET, false}, {"Cow", AnimalTypeEnum::OTHER, false}};

// Start is a separate step and not a SetUp, so a test can put files into the overlay before the
// engine is created.
class AnimalTemplatesTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the folder outlives the engine
    // that was given its path.
    TestSupport::TempFolder overlay;
    std::unique_ptr<Engine> engine;

    void Start() {
        engine = std::make_unique<Engine>(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets",
                                                          .assetOverlays = {overlay.root.string()}});
        // Templates are reached through static calls and not through the engine, so they are
        // cleared first to keep one test from using what another left behind.
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
    }
    // Climbs the parents until it meets the root. The object itself counts as its own descendant,
    // and null gives false.
    static bool Descends(const GameObject* object, const GameObject& root) {
        for (; object; object = object->ParentObject())
            if (object == &root) return true;
        return false;
    }
};

TEST_F(AnimalTemplatesTest, EachAnimalIsPlayable) {
    Start();
    for (const auto& [name, type, healthBar] : animals) {
        SCOPED_TRACE(name);
        std::string error;
        GameObject* root = SceneLoader::LoadTemplate("prefabs/targets/" + name + ".json", error);
        ASSERT_TRUE(root) << error;
        EXPECT_EQ(root->name(), name);
        EXPECT_EQ(root->layer(), 15);

        auto* behaviour = root->GetComponent<AnimalBehaviour>();
        auto* damage = root->GetComponent<QorvanAnimalDamage>();
        auto* mover = root->GetComponent<PathMover>();
        auto* animation = root->GetComponent<Animation>();
        ASSERT_TRUE(behaviour && damage && mover && animation);
        EXPECT_FALSE(mover->enabled());  // it moves once the level starts the animal
        EXPECT_GT(behaviour->_walkSpeed, 0);
        // The run has to be clearly faster than the walk, more than double, for an alarm to show.
        EXPECT_GT(behaviour->_runSpeed, 2 * behaviour->_walkSpeed);
        EXPECT_GT(behaviour->timeBeforeWalk, 0);
        EXPECT_EQ(behaviour->startAnimState, AnimalAnimEnum::Idle);
        EXPECT_EQ(behaviour->_deathAnimState, AnimalAnimEnum::Death);
        EXPECT_EQ(behaviour->type, type);
        EXPECT_GT(damage->hitPoints, 0);
        // Every state the behaviour can ask for needs a clip of that name. Walk and Attack are
        // added by hand because none of the checked fields holds them.
        for (AnimalAnimEnum state : {behaviour->startAnimState, behaviour->_alertAnimState, behaviour->_runAnimState,
                                     behaviour->_deathAnimState, AnimalAnimEnum::Walk, AnimalAnimEnum::Attack})
            EXPECT_TRUE(animation->GetState(AnimalAnimName(state))) << AnimalAnimName(state);

        ASSERT_EQ(damage->OnDie.calls.size(), 1u);
        // Component and operation are plain text, so a misspelt name would compile and the animal
        // would take damage without dying. The target must be this instance's own root.
        const SceneEvent::Call& death = damage->OnDie.calls[0];
        EXPECT_EQ(Object::Resolve(death.target), root);
        EXPECT_EQ(death.component, "AnimalBehaviour");
        EXPECT_EQ(death.operation, "QorvanAnimalDamage_onDie");

        int heads = 0, bodies = 0;
        for (Collider* collider : root->GetComponentsInChildren<Collider>(true)) {
            // Shots are cast against layer 15 alone, so a collider on another layer could not be
            // hit.
            EXPECT_EQ(collider->gameObject().layer(), 15) << collider->gameObject().Path();
            if (collider->gameObject().CompareTag("Head")) ++heads;
            else ++bodies;
        }
        EXPECT_EQ(heads, 1);
        EXPECT_GE(bodies, 1);
        EXPECT_EQ(static_cast<bool>(behaviour->healthBarFiller), healthBar);
        // A fill must belong to this animal and start at full size, because its x scale shows the
        // share of hit points left.
        if (GameObject* fill = behaviour->healthBarFiller.Get()) {
            EXPECT_TRUE(Descends(fill, *root));
            EXPECT_EQ(fill->transform().localScale(), Vector3(1, 1, 1));
        }
    }
}

/// A level's way of placing an animal: the template, its route, and the route's end as its escape.
class PlacedAnimalTest : public AnimalTemplatesTest {
protected:
    // Writes a small level into the overlay before LoadNow reads it. The lion stands on the first
    // route point, and the overrides name only the fields that differ, so values such as the run
    // speed still come from the template.
    void SetUp() override {
        overlay.Write("scenes/Hunt.json", R"({"objects": [
            {"name": "Level", "children": [
              {"name": "LionRoute", "components": [{"type": "WaypointRoute", "points": [[0, 0, 30], [0, 0, 40], [20, 0, 60]]}]},
              {"template": "prefabs/targets/Lion.json", "name": "Lion1", "position": [0, 0, 30], "rotation": [0, 180, 0],
               "overrides": [{"path": "", "components": [
                 {"type": "PathMover", "route": "/Level/LionRoute",
                  "endEvent": [{"target": "/Level/Lion1", "call": "AnimalBehaviour.animalEscaped", "args": [{"ref": "/Level/Lion1"}]}]},
                 {"component": "AnimalBehaviour", "timeBeforeWalk": 2, "HeadshotKill": true}]}]}]}]})");
        Start();
        // LoadNow returns an error text; empty means the scene loaded.
        ASSERT_EQ(engine->scenes.LoadNow("Hunt"), "");
        lion = GameObject::Find("/Level/Lion1");
        ASSERT_TRUE(lion);
        behaviour = lion->GetComponent<AnimalBehaviour>();
        damage = lion->GetComponent<QorvanAnimalDamage>();
        escape = AnimalBehaviour::OnAnimalEscaped.Add([this](GameObject* animal) { escaped.push_back(animal); });
    }
    // The listener captures this fixture and the event is static, so it must go before the fixture
    // does.
    void TearDown() override { AnimalBehaviour::OnAnimalEscaped.Remove(escape); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 2.5 seconds gives 10 frames of 0.25.
        for (int frames = static_cast<int>(seconds * 4 + 0.5); frames > 0; --frames) engine->RunFrame(0.25);
    }

    GameObject* lion = nullptr;
    AnimalBehaviour* behaviour = nullptr;
    QorvanAnimalDamage* damage = nullptr;
    std::vector<GameObject*> escaped;
    Connection escape;
};

TEST_F(PlacedAnimalTest, AnAlarmedAnimalRunsItsRouteToTheEscapePoint) {
    EXPECT_TRUE(behaviour->HeadshotKill);
    EXPECT_EQ(behaviour->timeBeforeWalk, 2);
    EXPECT_EQ(behaviour->_runSpeed, 9);  // the template's value, where the level leaves it
    engine->RunFrame(0.25);
    behaviour->startAnimalBehaviour();
    // Two seconds of waiting, as the level sets it, and half a second of walking.
    Run(2.5);
    EXPECT_TRUE(behaviour->isWalking);
    behaviour->onAlert();
    // In straight lines the route is 10 + 28.3 = 38.3 units, about 4.25 s at 9 units/s, and the
    // wait after the alarm comes on top. The animal must therefore still be running here and have
    // time to arrive in the next four seconds.
    Run(4);
    EXPECT_TRUE(behaviour->isRunning);
    EXPECT_TRUE(escaped.empty());
    Run(4);  // 38 units at 9 units/s
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0], lion);
}

TEST_F(PlacedAnimalTest, ARayFindsTheHeadAndTheBodyAndTheBarShrinks) {
    // Lets the components start, so the bar's whole is taken before any damage.
    engine->RunFrame(0.25);
    GameObject* head = nullptr;
    for (Collider* collider : lion->GetComponentsInChildren<Collider>())
        if (collider->gameObject().CompareTag("Head")) head = &collider->gameObject();
    ASSERT_TRUE(head);
    const Vector3 eye{0, 1.6f, 0};
    RaycastHit hit;
    // Limits the rays to the animals' layer, so nothing else in the scene can be hit first.
    const int animals = LayerMask::Bit(15);
    ASSERT_TRUE(Physics::Raycast(eye, Normalized(head->transform().position() - eye), hit, 200, animals));
    EXPECT_TRUE(damage->isHeadshot(hit.collider.Get()));
    // Aims 0.8 above the lion's root, where the ray should meet the body and miss the head.
    ASSERT_TRUE(Physics::Raycast(eye, Normalized(lion->transform().position() + Vector3(0, 0.8f, 0) - eye), hit,
                                 200, animals));
    EXPECT_FALSE(hit.collider->gameObject().CompareTag("Head"));
    damage->ApplyDamage(50, {}, {}, nullptr, true, false, nullptr, 0);
    // A loss of 50 leaving 0.75 means the lion starts with 200, so the 150 below is exactly what
    // remains.
    EXPECT_FLOAT_EQ(behaviour->healthBarFiller->transform().localScale().x, 0.75f);
    EXPECT_TRUE(damage->hitHeadShot);
    damage->ApplyDamage(150, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_TRUE(behaviour->isDead);
    // The same ray that found the head now finds nothing, because death turns the colliders off.
    EXPECT_FALSE(Physics::Raycast(eye, Normalized(head->transform().position() - eye), hit, 200, animals));
}

} // namespace

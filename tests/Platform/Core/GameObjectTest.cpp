// Weak references, finding objects and components in the hierarchy, and objects that survive a
// scene switch.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

class Marker : public Component {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
class OtherMarker : public Component {};

class GameObjectTest : public ::testing::Test {
protected:
    Engine engine;
    void Frame() { engine.RunFrame(1.0 / 60.0); }
    static GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
};

TEST_F(GameObjectTest, WeakReferencesReadAsEmptyOnceDestroyedEvenWhenTheSlotIsReused) {
    GameObject* object = Make("Old");
    auto* marker = object->AddComponent<Marker>();
    Ref<GameObject> objectRef(object);
    Ref<Marker> markerRef(marker);
    Ref<Transform> transformRef(&object->transform());
    const ObjectId oldId = object->Id();
    EXPECT_EQ(objectRef.Get(), object);
    EXPECT_EQ(markerRef->gameObject().name(), "Old");

    Destroy(object);
    Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(objectRef.Get(), nullptr);

    // New objects take the freed slots; the old references must not see them.
    std::vector<GameObject*> fresh;
    bool reused = false;
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(Make("New"));
        fresh.back()->AddComponent<Marker>();
        reused = reused || fresh.back()->Id().index == oldId.index;
    }
    ASSERT_TRUE(reused);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(Object::Resolve(oldId), nullptr);
    EXPECT_TRUE(Ref<GameObject>(fresh.front()));
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST_F(GameObjectTest, GetComponentInChildrenSearchesDepthFirstAndSkipsInactiveUnlessAsked) {
    //  Root
    //  ├── A (inactive)
    //  │   └── A1 [Marker]
    //  └── B
    //      └── B1 [Marker, OtherMarker]
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* a1 = Make("A1", a);
    GameObject* b = Make("B", root);
    GameObject* b1 = Make("B1", b);
    auto* hiddenMarker = a1->AddComponent<Marker>();
    auto* shownMarker = b1->AddComponent<Marker>();
    b1->AddComponent<OtherMarker>();
    a->SetActive(false);

    struct Case {
        const char* what;
        Component* found;
        Component* expected;
    };
    const Case cases[] = {
        {"active only", root->GetComponentInChildren<Marker>(), shownMarker},
        {"with inactive", root->GetComponentInChildren<Marker>(true), hiddenMarker},
        {"self first", b1->GetComponentInChildren<Marker>(), shownMarker},
        {"from an inactive object", a->GetComponentInChildren<Marker>(), nullptr},
        {"from an inactive object, asked", a->GetComponentInChildren<Marker>(true), hiddenMarker},
        {"none anywhere", a->GetComponentInChildren<OtherMarker>(true), nullptr},
        {"in parent", b1->GetComponentInParent<Transform>(), &b1->transform()},
        {"by registered name or type name", b1->GetComponent("OtherMarker"), b1->GetComponent<OtherMarker>()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(GameObjectTest, FindByNamePathAndTagSeesOnlyActiveObjects) {
    GameObject* canvas = Make("Canvas");
    GameObject* hud = Make("Hud", canvas);
    GameObject* fire = Make("FireButton", hud);
    GameObject* menu = Make("Menu", canvas);
    GameObject* hidden = Make("Hidden", menu);
    GameObject* player = Make("Player");
    fire->SetTag("Button");
    hidden->SetTag("Secret");
    player->SetTag("Player");
    menu->SetActive(false);

    struct Case {
        const char* query;
        GameObject* expected;
    };
    const Case byName[] = {
        {"/Canvas/Hud/FireButton", fire},
        {"/Canvas", canvas},
        {"Hud/FireButton", fire},
        {"FireButton", fire},
        {"Player", player},
        {"/Hud/FireButton", nullptr},     // a leading slash starts at a root
        {"Canvas/FireButton", nullptr},   // a path names every step
        {"/Canvas/Menu/Hidden", nullptr}, // under an inactive object
        {"Hidden", nullptr},
        {"Nobody", nullptr},
        {"", nullptr},
    };
    for (const Case& c : byName) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;

    const Case byTag[] = {{"Button", fire}, {"Player", player}, {"Secret", nullptr}, {"None", nullptr}};
    for (const Case& c : byTag) EXPECT_EQ(GameObject::FindWithTag(c.query), c.expected) << c.query;

    EXPECT_EQ(fire->Path(), "/Canvas/Hud/FireButton");
    menu->SetActive(true);
    EXPECT_EQ(GameObject::Find("Hidden"), hidden);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Secret"), std::vector<GameObject*>{hidden});
}

TEST_F(GameObjectTest, ObjectsKeptOnLoadSurviveASceneSwitch) {
    GameObject* keeper = Make("Keeper");
    GameObject* keptChild = Make("Child", keeper);
    keptChild->AddComponent<Marker>();
    GameObject* inner = Make("Inner", Make("Holder"));
    GameObject* temporary = Make("Temporary");
    temporary->AddComponent<Marker>();
    SceneManager::DontDestroyOnLoad(*keeper);
    SceneManager::DontDestroyOnLoad(*inner);  // keeps its whole hierarchy, from the root
    Ref<GameObject> keeperRef(keeper), childRef(keptChild), innerRef(inner), temporaryRef(temporary);
    Frame();

    Marker::destroyed = 0;
    engine.scenes.StartEmpty("Next");
    EXPECT_EQ(SceneManager::ActiveScene()->name(), "Next");
    EXPECT_FALSE(temporaryRef);
    EXPECT_EQ(Marker::destroyed, 1);
    ASSERT_TRUE(keeperRef && childRef && innerRef);
    EXPECT_TRUE(keptChild->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("/Keeper/Child"), keptChild);
    EXPECT_EQ(GameObject::Find("/Holder/Inner"), inner);
    EXPECT_NE(keptChild->GetComponent<Marker>(), nullptr);

    // New objects go into the new scene; the kept ones still take part in frames.
    GameObject* made = Make("Made");
    EXPECT_EQ(made->scene(), SceneManager::ActiveScene());
    Frame();
    EXPECT_TRUE(keeperRef);
}

} // namespace

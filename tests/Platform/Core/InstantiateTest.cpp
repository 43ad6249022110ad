// Copies of objects: every object, component and bound field is copied; references inside the
// original point into the copy, references to the outside stay.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

class Gun;

class Scope : public Component {
public:
    float zoom = 1;
    Ref<Gun> gun;
    void Bind(Binder& b) override { b("zoom", zoom)("gun", gun); }
};

class Magazine : public Component {
public:
    int rounds = 5;
    void Bind(Binder& b) override { b("rounds", rounds); }
};

class Gun : public Component {
public:
    std::string label = "rifle";
    Ref<GameObject> rifle;        // the copied root
    Ref<GameObject> stock;        // a sibling object
    Ref<Transform> muzzle;        // a child's transform
    Ref<Scope> scope;             // a component on another object
    Ref<Magazine> magazine;       // a component on the same object
    Ref<GameObject> target;       // outside the template
    std::vector<Ref<GameObject>> parts;
    SceneEvent onFire;
    void Bind(Binder& b) override {
        b("label", label)("rifle", rifle)("stock", stock)("muzzle", muzzle)("scope", scope)("magazine", magazine);
        b("target", target)("parts", parts)("onFire", onFire);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    Engine engine;
    //  Rifle [Scope]
    //  ├── Barrel [Gun, Magazine]
    //  │   └── Muzzle
    //  └── Stock
    //  Target (outside)
    GameObject* rifle = GameObject::Create("Rifle");
    GameObject* barrel = GameObject::Create("Barrel", &rifle->transform());
    GameObject* muzzle = GameObject::Create("Muzzle", &barrel->transform());
    GameObject* stock = GameObject::Create("Stock", &rifle->transform());
    GameObject* target = GameObject::Create("Target");
    Scope* scope = rifle->AddComponent<Scope>();
    Gun* gun = barrel->AddComponent<Gun>();
    Magazine* magazine = barrel->AddComponent<Magazine>();

    void SetUp() override {
        scope->zoom = 8;
        scope->gun = gun;
        gun->label = "custom";
        gun->rifle = rifle;
        gun->stock = stock;
        gun->muzzle = &muzzle->transform();
        gun->scope = scope;
        gun->magazine = magazine;
        gun->target = target;
        gun->parts = {barrel, stock, target};
        gun->onFire.calls.push_back({stock->Id(), "Magazine", "Reload", {}});
        gun->onFire.calls.push_back({target->Id(), "Health", "Hit", {Value(3)}});
        magazine->rounds = 2;
        muzzle->transform().SetLocalPosition({0, 0, 1.5f});
        stock->SetActive(false);
        magazine->SetEnabled(false);
    }
};

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoIt) {
    GameObject* copy = Instantiate(*rifle);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Rifle(Clone)");
    Transform* copyBarrelTransform = copy->transform().Find("Barrel");
    Transform* copyMuzzle = copy->transform().Find("Barrel/Muzzle");
    Transform* copyStockTransform = copy->transform().Find("Stock");
    ASSERT_TRUE(copyBarrelTransform && copyMuzzle && copyStockTransform);
    GameObject* copyBarrel = &copyBarrelTransform->gameObject();
    GameObject* copyStock = &copyStockTransform->gameObject();
    auto* copyGun = copyBarrel->GetComponent<Gun>();
    auto* copyScope = copy->GetComponent<Scope>();
    auto* copyMagazine = copyBarrel->GetComponent<Magazine>();
    ASSERT_TRUE(copyGun && copyScope && copyMagazine);

    struct Case {
        const char* field;
        Object* actual;
        Object* expected;
    };
    const Case cases[] = {
        {"rifle", copyGun->rifle.Get(), copy},
        {"stock", copyGun->stock.Get(), copyStock},
        {"muzzle", copyGun->muzzle.Get(), copyMuzzle},
        {"scope", copyGun->scope.Get(), copyScope},
        {"magazine", copyGun->magazine.Get(), copyMagazine},
        {"target", copyGun->target.Get(), target},
        {"parts[0]", copyGun->parts.at(0).Get(), copyBarrel},
        {"parts[1]", copyGun->parts.at(1).Get(), copyStock},
        {"parts[2]", copyGun->parts.at(2).Get(), target},
        {"scope.gun", copyScope->gun.Get(), copyGun},
        {"onFire[0]", Object::Resolve(copyGun->onFire.calls.at(0).target), copyStock},
        {"onFire[1]", Object::Resolve(copyGun->onFire.calls.at(1).target), target},
        {"original stock", gun->stock.Get(), stock},
        {"original scope.gun", scope->gun.Get(), gun},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;

    EXPECT_EQ(copyGun->label, "custom");
    EXPECT_EQ(copyScope->zoom, 8.0f);
    EXPECT_EQ(copyMagazine->rounds, 2);
    EXPECT_EQ(copyGun->onFire.calls.at(1).args, std::vector<Value>{Value(3)});
    EXPECT_FALSE(copyMagazine->enabled());
    EXPECT_FALSE(copyStock->activeSelf());
    EXPECT_TRUE(copyBarrel->activeInHierarchy());
    EXPECT_FLOAT_EQ(copyMuzzle->localPosition().z, 1.5f);
    EXPECT_EQ(copy->transform().childCount(), 2u);
}

TEST_F(InstantiateTest, CopyOfAPartKeepsReferencesToTheRestOfTheOriginal) {
    GameObject* copy = Instantiate(*barrel, {10, 0, 0}, Quaternions::FromEuler({0, 90, 0}), &target->transform());
    auto* copyGun = copy->GetComponent<Gun>();
    ASSERT_NE(copyGun, nullptr);
    EXPECT_EQ(copy->ParentObject(), target);
    EXPECT_EQ(copyGun->muzzle.Get(), copy->transform().GetChild(0));
    EXPECT_EQ(copyGun->magazine.Get(), copy->GetComponent<Magazine>());
    EXPECT_EQ(copyGun->stock.Get(), stock);
    EXPECT_EQ(copyGun->scope.Get(), scope);
    EXPECT_EQ(copyGun->rifle.Get(), rifle);
    EXPECT_EQ(copyGun->parts.at(0).Get(), copy);
    // Placed in the world; the child follows.
    EXPECT_NEAR(copy->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().GetChild(0)->position().x, 11.5f, 1e-5f);
}

TEST_F(InstantiateTest, CopyOfAnInactiveObjectStaysInactive) {
    rifle->SetActive(false);
    GameObject* copy = Instantiate(*rifle);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    copy->SetActive(true);
    EXPECT_TRUE(copy->transform().Find("Barrel")->gameObject().activeInHierarchy());
}

TEST_F(InstantiateTest, CopyPlacedInsideItsOwnOriginalHoldsOneCopy) {
    // Copying an object under one of its own children must copy the original as it was.
    for (GameObject* parent : {stock, rifle}) {
        const std::size_t rifleChildren = rifle->transform().childCount();
        const std::size_t stockChildren = stock->transform().childCount();
        GameObject* copy = Instantiate(*rifle, &parent->transform());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        EXPECT_EQ(copy->transform().childCount(), rifleChildren);
        EXPECT_EQ(copy->transform().Find("Stock")->childCount(), stockChildren);
    }
}

} // namespace

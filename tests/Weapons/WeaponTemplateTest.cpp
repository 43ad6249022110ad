// The five player rifles as templates: each loads and wakes as a weapon with its own number, the
// model and its hidden slow-motion bullet, and the better (dearer) rifles are better; one loads
// shell by shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Render/MeshFilter.h"
#include "Weapons/WeaponBehavior.h"

namespace {

using namespace Platform;

class WeaponTemplateTest : public ::testing::Test {
protected:
    WeaponTemplateTest() : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}) {}
    void SetUp() override {
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
    }
    /// The template's weapon as loaded (its fields as the file sets them).
    WeaponBehavior* Load(int number, GameObject** root = nullptr) {
        std::string error;
        GameObject* loaded = SceneLoader::LoadTemplate("prefabs/weapons/Weapon" + std::to_string(number) + ".json", error);
        EXPECT_TRUE(loaded) << error;
        if (root) *root = loaded;
        return loaded ? loaded->GetComponent<WeaponBehavior>() : nullptr;
    }
    Engine engine;
};

TEST_F(WeaponTemplateTest, EachRifleIsAWeaponWithItsModelAndAHiddenBullet) {
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        GameObject* root = nullptr;
        WeaponBehavior* weapon = Load(number, &root);
        ASSERT_TRUE(weapon);
        EXPECT_EQ(root->name(), "Weapon" + std::to_string(number));
        EXPECT_EQ(weapon->weaponNumber, number);
        ASSERT_TRUE(weapon->weaponMesh);
        EXPECT_TRUE(weapon->weaponMesh->GetComponentInChildren<MeshFilter>(true));
        ASSERT_TRUE(weapon->bulletSlowMotion);
        GameObject& bullet = weapon->bulletSlowMotion->gameObject();
        EXPECT_EQ(bullet.name(), "bulletSlowMotion");
        EXPECT_FALSE(bullet.activeSelf());
        EXPECT_TRUE(bullet.GetComponentInChildren<MeshFilter>(true));
        EXPECT_TRUE(weapon->muzzleFlash);
        // Long enough for the widest level, and never striking the player's own layer.
        EXPECT_GE(weapon->range, 600.0f);
        EXPECT_FALSE(LayerMask::Contains(weapon->bulletMask, 11));
        for (int layer : {0, 1, 13, 15, 18, 23, 29, 30}) EXPECT_TRUE(LayerMask::Contains(weapon->bulletMask, layer));
        EXPECT_FALSE(weapon->fireSnd.empty());
        EXPECT_EQ(weapon->bulletsLeft, weapon->bulletsPerClip);
    }
}

TEST_F(WeaponTemplateTest, DearerRiflesAreMoreAccurateReachFurtherAndHitHarder) {
    std::vector<WeaponBehavior*> weapons;
    for (int number = 1; number <= 5; ++number) weapons.push_back(Load(number));
    for (std::size_t i = 1; i < weapons.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(weapons[i] && weapons[i - 1]);
        EXPECT_LT(weapons[i]->shotSpread, weapons[i - 1]->shotSpread);
        EXPECT_GT(weapons[i]->range, weapons[i - 1]->range);
        EXPECT_LT(weapons[i]->zoomFOV, weapons[i - 1]->zoomFOV);
        // Damage per second of sustained fire grows too.
        EXPECT_GT(weapons[i]->damage / weapons[i]->fireRate, weapons[i - 1]->damage / weapons[i - 1]->fireRate);
    }
}

TEST_F(WeaponTemplateTest, OnlyTheLeverActionLoadsShellByShell) {
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        WeaponBehavior* weapon = Load(number);
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->bulletsToReload < weapon->bulletsPerClip, number == 5);
    }
}

} // namespace

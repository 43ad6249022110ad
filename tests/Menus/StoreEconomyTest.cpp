// The weapon economy data: the shipped GameData file, numbers written as JSON numbers or as text,
// and bad files, each reported with the file and the place while the data loaded before is kept.
#include "Menus/Session/EconomyManager.h"
#include "Menus/Store.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneLoader.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace Platform;
using SingleSceneTemplate::EconomyManager;

/// One weapon with two levels; the second written with text values.
const std::string twoLevels = R"({"Shop": {"Weapons": [
  {"id": "w1", "Name": "First", "Upgrades": [
    {"Zoom": 4.5, "Range": 300, "FireRate": 0.8, "ClipSize": 5, "Price": 100},
    {"Zoom": "6.25", "Range": "350", "FireRate": "1", "ClipSize": "6", "Price": "250"}]}]}})";

// The loaded weapons are static and outlive a test, so they are emptied here; otherwise a failed
// load could pass on data left by the test before.
class StoreEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        EconomyManager::_weaponsEconomyModels.clear();
        Log::Clear();
    }
};

TEST_F(StoreEconomyTest, ShippedDataHasEveryStoreWeaponAtItsStorePrice) {
    // Two of the tests parse text and need no engine, so the fixture has none. This one points the
    // asset root at the real assets, since it checks the shipped files.
    Engine engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"});
    ASSERT_TRUE(EconomyManager::loadGameEconomy()) << Log::Last();
    const auto& weapons = EconomyManager::_weaponsEconomyModels;
    ASSERT_EQ(weapons.size(), 5u);
    EXPECT_EQ(weapons[0].id, "rifle_1");
    EXPECT_TRUE(EconomyManager::JSONDATA.contains("Shop"));

    std::string error;
    GameObject* store = SceneLoader::LoadTemplate("prefabs/menus/Store.json", error);
    ASSERT_TRUE(store) << error;
    // The prices are read from the loaded template itself; no store has to be placed in the scene.
    const auto& gunsCost = store->GetComponent<SingleSceneTemplate::Store>()->gunsCost;
    // Weapons are matched to prices by position alone, so the order in GameData.json must follow
    // the order of gunsCost in the store prefab.
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        SCOPED_TRACE(weapons[i].name);
        ASSERT_FALSE(weapons[i].weaponAtributes.empty());
        // Both ways of buying ask the same for a weapon's base level.
        EXPECT_EQ(weapons[i].weaponAtributes[0].PRICE(), gunsCost[i]);
        // Each level must cost strictly more than the one below it, so two equal prices in a row
        // fail.
        for (std::size_t level = 1; level < weapons[i].weaponAtributes.size(); ++level)
            EXPECT_GT(weapons[i].weaponAtributes[level].PRICE(), weapons[i].weaponAtributes[level - 1].PRICE());
    }
}

TEST_F(StoreEconomyTest, ValuesMayBeNumbersOrText) {
    std::string error;
    ASSERT_TRUE(EconomyManager::LoadFromText(twoLevels, "GameData.json", error)) << error;
    const auto& weapon = EconomyManager::_weaponsEconomyModels.at(0);
    EXPECT_EQ(weapon.name, "First");
    ASSERT_EQ(weapon.weaponAtributes.size(), 2u);
    EXPECT_FLOAT_EQ(weapon.weaponAtributes[0].ZOOM(), 4.5f);
    EXPECT_EQ(weapon.weaponAtributes[0].PRICE(), 100);
    EXPECT_FLOAT_EQ(weapon.weaponAtributes[1].ZOOM(), 6.25f);
    EXPECT_FLOAT_EQ(weapon.weaponAtributes[1].RANGE(), 350);
    // The second level holds only text values: "6" is read as the number 6 here, and "250" as the
    // whole number 250 for the price.
    EXPECT_FLOAT_EQ(weapon.weaponAtributes[1].CLIPSIZE(), 6);
    EXPECT_EQ(weapon.weaponAtributes[1].PRICE(), 250);
    // The text has no Description, which loads as empty and is not an error. Attributes[2] gives
    // the number of levels.
    EXPECT_EQ(weapon.ToString(), "ID : w1\nName : First\nDescription : \nAttributes[2]\n");
}

TEST_F(StoreEconomyTest, BadDataIsReportedWithItsPlaceAndKeepsTheDataBefore) {
    std::string error;
    ASSERT_TRUE(EconomyManager::LoadFromText(twoLevels, "GameData.json", error));
    const std::string level = R"({"Zoom": 1, "Range": 1, "FireRate": 1, "ClipSize": 1, "Price": 1})";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{\"Shop\": {\n  \"Weapons\": [,]}}", "GameData.json: line 2, column 15: not valid JSON"},
        {R"({"Store": {}})", "GameData.json: the root has no \"Shop\""},
        {R"({"Shop": {"Weapons": {}}})", "GameData.json: Shop.Weapons is not an array"},
        {R"({"Shop": {"Weapons": [{"id": "a", "Upgrades": []}]}})", "GameData.json: Shop.Weapons[0] has no \"Name\""},
        {R"({"Shop": {"Weapons": [{"id": "a", "Name": "A", "Upgrades": [)" + level +
             R"(, {"Zoom": 1, "Range": 1, "FireRate": 1, "ClipSize": 1, "Price": "12x"}]}]}})",
         "GameData.json: Shop.Weapons[0].Upgrades[1].Price \"12x\" is not an integer"},
        {R"({"Shop": {"Weapons": [{"id": "a", "Name": "A", "Upgrades": [{"Zoom": true}]}]}})",
         "GameData.json: Shop.Weapons[0].Upgrades[0].Zoom is neither text nor a number"},
        {R"({"Shop": {"Weapons": [{"id": "a", "Name": "A", "Upgrades": [{"Zoom": "wide", "Range": 1}]}]}})",
         "GameData.json: Shop.Weapons[0].Upgrades[0].Zoom \"wide\" is not a decimal number"},
        {R"({"Shop": {"Weapons": [{"id": "a", "Name": "A", "Upgrades": [)" + level +
             R"(, {"Zoom": 1, "Range": 1, "FireRate": 1, "ClipSize": 1, "Price": -500}]}]}})",
         "GameData.json: Shop.Weapons[0].Upgrades[1].Price -500 is below 0"},
        {R"({"Shop": {"Weapons": [{"id": "a", "Name": "A", "Upgrades": [{"Zoom": 1, "Range": 1, "FireRate": 1, "ClipSize": -5, "Price": 1}]}]}})",
         "GameData.json: Shop.Weapons[0].Upgrades[0].ClipSize -5 is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_FALSE(EconomyManager::LoadFromText(c.text, "GameData.json", error));
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
        ASSERT_EQ(EconomyManager::_weaponsEconomyModels.size(), 1u);
        EXPECT_EQ(EconomyManager::_weaponsEconomyModels[0].id, "w1");
    }
}

TEST_F(StoreEconomyTest, AMissingOrBadFileKeepsTheDataAndSaysWhy) {
    TestSupport::TempFolder assets;
    Engine engine(Engine::Options{.assetRoot = assets.root.string()});
    std::string error;
    ASSERT_TRUE(EconomyManager::LoadFromText(twoLevels, "GameData.json", error));

    // The temporary folder holds no data file yet, so this is the missing-file case; the file
    // written below covers the one that can be read but has the wrong shape.
    EXPECT_FALSE(EconomyManager::loadGameEconomy());
    EXPECT_EQ(EconomyManager::_weaponsEconomyModels.size(), 1u);

    assets.Write("data/GameData.json", R"({"Shop": []})");
    EXPECT_FALSE(EconomyManager::loadGameEconomy());
    EXPECT_EQ(EconomyManager::_weaponsEconomyModels.size(), 1u);
    // loadGameEconomy has no error parameter, so the reason is looked for in the log, with the
    // path as seen from the asset root.
    EXPECT_NE(Log::Last().find("data/GameData.json: Shop is not an object"), std::string::npos) << Log::Last();
}

} // namespace

// The weapon store as shipped (assets/prefabs/menus/Store.json): buying with exactly enough and one
// coin short, equipping and the stored equipped weapon, the first weapon owned once shown, the
// navigation that only offers existing neighbours, and the purchase at the economy data's price.
#include "Menus/Session/Constants.h"
#include "Menus/Session/EconomyManager.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Store.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using SingleSceneTemplate::Constants;
using SingleSceneTemplate::EconomyManager;
using SingleSceneTemplate::Store;

// Every test works on instances of the shipped header and store prefabs. The header holds the coin
// total that purchases are paid from, so it is placed before the store.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}) {}

    void SetUp() override {
        // Templates and economy data are static, so both are emptied, and the session is set back
        // to its initial values, before anything is placed. Without this, one test's weapons or
        // selected gun could leak into the next.
        SceneLoader::ClearTemplates();
        GeneratedContent::RegisterAll();
        SessionManager::SetInitialValues();
        EconomyManager::_weaponsEconomyModels.clear();
        Log::Clear();
        header = Place("prefabs/menus/HeaderFooter.json")->GetComponent<HeaderFooter>();
        storeRoot = Place("prefabs/menus/Store.json");
        store = storeRoot->GetComponent<Store>();
        ASSERT_TRUE(header && store);
    }

    // Returns an instance, not the shared template, so changes made by a test stay out of the
    // template. If loading fails, the caller still gets an object to call GetComponent on, and the
    // failure is reported by the expectation.
    GameObject* Place(const std::string& file) {
        std::string error;
        GameObject* shipped = SceneLoader::LoadTemplate(file, error);
        EXPECT_TRUE(shipped) << error;
        return shipped ? Instantiate(*shipped) : GameObject::Create("missing");
    }
    /// Opens the store on a weapon, as the menu manager does.
    void Open(int weapon) {
        // The store picks up its weapon when it is enabled, so the index must be set while it is
        // off. Writing the index on an active store would not refresh what is shown.
        storeRoot->SetActive(false);
        store->currentWeaponIndex = weapon;
        storeRoot->SetActive(true);
    }
    // Looks at the object's own active flag, not at its parents, and counts an empty reference as
    // not shown.
    static bool Shown(const Store::ObjectRef& object) { return object && object->activeSelf(); }
    static void Own(int weapon) { Preferences::SetInt(Constants::WeaponPurchasedKey(weapon), 1); }
    /// Which weapon models are shown.
    std::vector<int> ShownModels() const {
        // Returning all the shown indices lets a test check in one comparison that the right model
        // is visible and the others are hidden.
        std::vector<int> shown;
        for (int i = 0; i < store->WeaponCount(); ++i)
            if (Shown(store->_weaponsArray[i])) shown.push_back(i);
        return shown;
    }

    Engine engine;
    // Plain pointers to components and objects in the scene; the fixture does not own them.
    HeaderFooter* header = nullptr;
    GameObject* storeRoot = nullptr;
    Store* store = nullptr;
};

TEST_F(StoreTest, ShipsFiveRiflesWithPricesRisingWithQuality) {
    ASSERT_EQ(store->WeaponCount(), 5);
    ASSERT_EQ(store->_weaponInfo.size(), 5u);
    ASSERT_EQ(store->gunsCost.size(), 5u);
    for (int i = 1; i < 5; ++i) EXPECT_GT(store->gunsCost[i], store->gunsCost[i - 1]) << "weapon " << i;
}

TEST_F(StoreTest, BuyingNeedsEnoughCoins) {
    const int price = 5000;
    // Pins the shipped price, since the cases and the expected cost text below are written for
    // exactly 5000.
    ASSERT_EQ(store->gunsCost[2], price);
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // With 5000 coins the purchase goes through and leaves 0. With 4999 it is refused and all 4999
    // remain.
    for (const Case& c : {Case{price, true, 0}, Case{price - 1, false, price - 1}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        // The first case leaves the weapon owned, so the key is removed to let the second one
        // start from an unowned weapon. Open then has to come after both this and the coin change.
        Preferences::DeleteKey(Constants::WeaponPurchasedKey(2));
        header->SetTotalCoins(c.coins);
        Open(2);
        EXPECT_TRUE(Shown(store->_buyButton));
        EXPECT_EQ(store->_costText->text, "5000");

        // Buying takes two steps: this only opens the question, and the coins are checked and
        // taken by BuyYesClicked.
        store->BuyClicked();
        EXPECT_TRUE(Shown(store->buyCanvas));
        store->BuyYesClicked();

        EXPECT_FALSE(Shown(store->buyCanvas));
        EXPECT_EQ(header->TotalCoins(), c.coinsAfter);
        // The total is checked in the stored value too, since a header that only changed its own
        // number would lose the purchase.
        EXPECT_EQ(Preferences::GetInt(Constants::coins, -1), c.coinsAfter);
        EXPECT_EQ(Store::IsOwned(2), c.bought);
        EXPECT_EQ(Shown(store->gunPurchasedCanvas), c.bought);
        EXPECT_EQ(Shown(store->notEnoughCoinsCanvas), !c.bought);
        // Bought: the badge and buy button give way to the equip button.
        EXPECT_EQ(Shown(store->_buyButton), !c.bought);
        EXPECT_EQ(Shown(store->_costImage), !c.bought);
        EXPECT_EQ(Shown(store->_equipButton), c.bought);
        EXPECT_FALSE(Shown(store->_equippedButton));

        // Just one of the two result panels is open in each case, so this also shows that closing
        // one that is already closed does no harm.
        store->OkPurchasedGunClicked();
        store->OkNotEnoughCoinsClicked();
        EXPECT_FALSE(Shown(store->gunPurchasedCanvas));
        EXPECT_FALSE(Shown(store->notEnoughCoinsCanvas));
    }
}

TEST_F(StoreTest, EquippingStoresTheWeaponForTheNextLevel) {
    Own(3);
    Open(3);
    EXPECT_TRUE(Shown(store->_equipButton));
    store->EquipButtonAction();
    // The key is written the way the game stores it. Correcting its spelling in one place alone
    // would lose the player's equipped weapon.
    EXPECT_EQ(Preferences::GetInt("equiepdWeapon", -1), 3);
    // The session counts guns from one and the store from zero, so store index 3 becomes gun 4.
    EXPECT_EQ(SessionManager::currentSelectedGunIndex, 4);
    EXPECT_TRUE(Shown(store->_equippedButton));
    EXPECT_FALSE(Shown(store->_equipButton));

    // Opened again, the store reads the equipped weapon back; another owned one offers equip.
    Own(1);
    Open(1);
    // Weapon 3 stays equipped while weapon 1 is on view: the viewed and the equipped index are
    // separate.
    EXPECT_EQ(store->equipedWeaponIndex, 3);
    EXPECT_TRUE(Shown(store->_equipButton));
    EXPECT_FALSE(Shown(store->_equippedButton));

    // A weapon not owned cannot be equipped.
    Open(4);
    // Calls the action directly, because the equip button is not offered for an unowned weapon.
    // Both the stored index and the session's gun must stay as they were.
    store->EquipButtonAction();
    EXPECT_EQ(Preferences::GetInt("equiepdWeapon", -1), 3);
    EXPECT_EQ(SessionManager::currentSelectedGunIndex, 4);
}

TEST_F(StoreTest, TheFirstWeaponIsOwnedOnceTheStoreHasShownIt) {
    // Spelled out rather than built with WeaponPurchasedKey, so a change to the key's form, which
    // would orphan existing saves, is caught.
    const std::string firstOwned = "KEY_WEAPON_PURCHASED0";
    // Opening on another weapon first shows that ownership of weapon 0 is written when it is
    // shown, not whenever the store opens.
    Open(2);
    EXPECT_FALSE(Preferences::HasKey(firstOwned));
    EXPECT_EQ(ShownModels(), std::vector<int>{2});
    Open(0);
    EXPECT_EQ(Preferences::GetInt(firstOwned, 0), 1);
    // Owned and equipped by default.
    EXPECT_TRUE(Shown(store->_equippedButton));
    EXPECT_FALSE(Shown(store->_buyButton));
}

TEST_F(StoreTest, NavigationOnlyOffersWeaponsThatExist) {
    Open(0);
    EXPECT_FALSE(Shown(store->previousButton));
    EXPECT_TRUE(Shown(store->nextButton));

    // Jumping from the first weapon to the last checks both ends: model, info panel and cost text
    // all move to index 4, and the arrows swap.
    store->JumpOnRequiredGun(4);
    EXPECT_EQ(store->currentWeaponIndex, 4);
    EXPECT_EQ(ShownModels(), std::vector<int>{4});
    EXPECT_TRUE(Shown(store->_weaponInfo[4]));
    EXPECT_FALSE(Shown(store->_weaponInfo[0]));
    EXPECT_TRUE(Shown(store->previousButton));
    EXPECT_FALSE(Shown(store->nextButton));
    EXPECT_TRUE(Shown(store->storeParent));
    EXPECT_EQ(store->_costText->text, std::to_string(store->gunsCost[4]));

    // A stray step past the end changes nothing.
    store->NextButtonClicked();
    // The next button is hidden here, but a press can still arrive by a direct call, and index 5
    // would lie outside the five weapons.
    EXPECT_EQ(store->currentWeaponIndex, 4);

    // The previous-weapon tag steps back, any other button forward.
    GameObject* back = GameObject::Create("Back");
    // nextBackWeapon decides by the tag of the button it is given, so an untagged object counts as
    // forward: 4 goes to 3 and then back to 4.
    back->SetTag("TAG_BTN_STORE_PREV_WEPN");
    store->nextBackWeapon(back);
    EXPECT_EQ(ShownModels(), std::vector<int>{3});
    store->nextBackWeapon(GameObject::Create("Forward"));
    EXPECT_EQ(ShownModels(), std::vector<int>{4});

    // Opened straight on the last weapon, there is no next arrow.
    Open(4);
    EXPECT_FALSE(Shown(store->nextButton));

    store->ChangeWeapon(1);
    // One frame is run before the result of ChangeWeapon is checked, unlike the calls above, which
    // are checked at once.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(ShownModels(), std::vector<int>{1});
    EXPECT_TRUE(Shown(store->nextButton));
    EXPECT_TRUE(Shown(store->previousButton));
}

TEST_F(StoreTest, EconomyPurchasePaysTheUpgradeLevelsPrice) {
    Open(1);
    header->SetTotalCoins(100000);
    // The economy list was emptied in SetUp, so there is no price to charge. Even with 100000
    // coins nothing is bought and nothing is taken.
    store->purchaseButtonAction();
    EXPECT_FALSE(Store::IsOwned(1)) << "no economy data, nothing to charge";
    EXPECT_EQ(header->TotalCoins(), 100000);

    ASSERT_TRUE(EconomyManager::loadGameEconomy());
    // Upgrade index 1 selects the second level, so the price comes from weaponAtributes[1] and not
    // from the base price in gunsCost.
    Preferences::SetInt("KEY_UPGRADE_INDEX_WEAPON1", 1);
    const int price = EconomyManager::_weaponsEconomyModels[1].weaponAtributes[1].PRICE();
    // One coin short of the level's price must leave both ownership and coins alone; the exact
    // price below buys the weapon and leaves 0.
    header->SetTotalCoins(price - 1);
    store->purchaseButtonAction();
    EXPECT_FALSE(Store::IsOwned(1));
    EXPECT_EQ(header->TotalCoins(), price - 1);

    header->SetTotalCoins(price);
    store->purchaseButtonAction();
    EXPECT_TRUE(Store::IsOwned(1));
    EXPECT_EQ(header->TotalCoins(), 0);
    EXPECT_TRUE(Shown(store->_equipButton));
}

TEST_F(StoreTest, BackAndPlayTellTheMenuWhereToGo) {
    Open(0);
    std::vector<int> heard;
    // The event is static and the handler captures a local vector by reference, so it has to be
    // removed before the test returns.
    const Connection connection = Store::onSTbuttonclick.Add([&](int index) { heard.push_back(index); });
    for (Button* button : storeRoot->GetComponentsInChildren<Button>())
        if (button->name() == "BackButton" || button->name() == "PlayButton") button->Press();
    Store::onSTbuttonclick.Remove(connection);
    // The values come in the order the buttons were found under the store: 2 from the back button,
    // then 0 from the play button.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

} // namespace

#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace Platform {
class Text;
}

namespace SingleSceneTemplate {

/// The weapon store: one weapon shown at a time with next / previous navigation, bought with coins
/// and equipped once owned. Ownership ("KEY_WEAPON_PURCHASED" + i) and the equipped weapon
/// ("equiepdWeapon") live only in the stored preferences and are read again on every refresh.
/// Screen changes go to the menu manager through onSTbuttonclick.
class Store final : public Platform::Component {
public:
    using ObjectRef = Platform::Ref<Platform::GameObject>;

    /// Button relay to the menu manager: 0 start the level, 1 level selection, 2 main menu.
    static inline Platform::Event<int> onSTbuttonclick;

    // The three action buttons, of which one shows at a time.
    ObjectRef _buyButton;
    ObjectRef _equipButton;
    ObjectRef _equippedButton;
    /// Price badge and its text.
    ObjectRef _costImage;
    Platform::Ref<Platform::Text> _costText;
    /// One model and one description panel per weapon; the index is the weapon's.
    std::vector<ObjectRef> _weaponsArray;
    std::vector<ObjectRef> _weaponInfo;
    /// Coin price per weapon.
    std::vector<int> gunsCost;
    /// Dialogs: buy confirmation, coins too few, purchase done.
    ObjectRef buyCanvas;
    ObjectRef notEnoughCoinsCanvas;
    ObjectRef gunPurchasedCanvas;
    /// The buy confirmation's question, which states the shown weapon's price.
    Platform::Ref<Platform::Text> buyQuestionText;
    ObjectRef nextButton;
    ObjectRef previousButton;
    /// Equipped weapon, 0-based.
    int equipedWeaponIndex = 0;
    /// Weapon shown before the last change.
    int previousWeaponIndex = 0;
    /// Weapon shown, 0-based; the menu manager sets it before opening the store.
    int currentWeaponIndex = 0;
    /// Never raised.
    static inline Platform::Event<> storeBackButtonAction;
    bool isTutorial = false;
    /// Set once the store's enable step has run.
    bool isInitialized = false;
    /// Switched off before and on after each next / previous step.
    ObjectRef storeParent;

    // ---- buttons ----
    /// Raises onSTbuttonclick(index).
    void buttonClick(int index);
    /// One weapon back when btn's tag is "TAG_BTN_STORE_PREV_WEPN", else one forward.
    void nextBackWeapon(Platform::GameObject* btn);
    void NextButtonClicked();
    void PreviousButtonClicked();
    /// Steps one weapon at a time until index is shown.
    void JumpOnRequiredGun(int index);
    /// Shows weapon index directly, once the store has been initialized.
    void ChangeWeapon(int index);
    /// Asks the buy confirmation, with the shown weapon's price in the question.
    void BuyClicked();
    /// "Spend 2000 coins on this rifle?"
    static std::string BuyQuestion(int price);
    void BuyNoClicked();
    /// Buys the shown weapon at its gunsCost price.
    void BuyYesClicked();
    void OkNotEnoughCoinsClicked();
    void OkPurchasedGunClicked();
    /// Equips the shown weapon when it is owned.
    void EquipButtonAction();
    /// Buys the shown weapon at the price of its upgrade level in the economy data.
    void purchaseButtonAction();
    /// Does nothing.
    void populateWeaponAtIndex(int index);
    /// Opens the app store's page of another app.
    void InGamePromotion(std::string ingameid);

    /// How many weapons the store shows.
    int WeaponCount() const { return static_cast<int>(_weaponsArray.size()); }
    /// Stored owned flag of weapon index.
    static bool IsOwned(int index);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;

private:
    void Step(int by);
    void ShowWeapon(int index, bool show);
    void HideAllWeapons();
    void RefreshNavigation();
    void RefreshActionButtons();
    void FinishChange();
    bool ValidIndex(int index) const { return index >= 0 && index < WeaponCount(); }
    Platform::Routine ChangeWeaponWhenReady(int index);
};

} // namespace SingleSceneTemplate

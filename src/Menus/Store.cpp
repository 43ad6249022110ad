#include "Menus/Store.h"

#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/EconomyManager.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/HeaderFooter.h"
#include "Menus/Session/PlayerPrefManager.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Services/Device.h"
#include "Platform/UI/Text.h"

using Platform::Log;
using Platform::Preferences;

namespace SingleSceneTemplate {

SNIPER_COMPONENT(Store);

namespace {

void ClickSound() { SoundManager::PlayFX(SoundManager::FX::ButtonClick); }

/// The registered header, or nullptr with a line in the log: the store cannot sell without coins.
HeaderFooter* Header(std::string_view action) {
    if (HeaderFooter::Instance) return HeaderFooter::Instance;
    Log::Write("Store: no header registered, " + std::string(action) + " skipped");
    return nullptr;
}

} // namespace

void Store::Bind(Platform::Binder& binder) {
    binder("_buyButton", _buyButton)("_equipButton", _equipButton)("_equippedButton", _equippedButton)
        ("_costImage", _costImage)("_costText", _costText)("_weaponsArray", _weaponsArray)("_weaponInfo", _weaponInfo)
        ("gunsCost", gunsCost, Platform::Range::AtLeast(0))
        ("buyCanvas", buyCanvas)("notEnoughCoinsCanvas", notEnoughCoinsCanvas)
        ("gunPurchasedCanvas", gunPurchasedCanvas)("buyQuestionText", buyQuestionText)("nextButton", nextButton)("previousButton", previousButton)
        ("equipedWeaponIndex", equipedWeaponIndex, Platform::Range::AtLeast(0))
        ("previousWeaponIndex", previousWeaponIndex, Platform::Range::AtLeast(0))
        ("currentWeaponIndex", currentWeaponIndex, Platform::Range::AtLeast(0))
        ("isTutorial", isTutorial)("isInitialized", isInitialized)
        ("storeParent", storeParent);
    binder.Operation("buttonClick", this, &Store::buttonClick)
        .Operation("nextBackWeapon", this, &Store::nextBackWeapon)
        .Operation("NextButtonClicked", this, &Store::NextButtonClicked)
        .Operation("PreviousButtonClicked", this, &Store::PreviousButtonClicked)
        .Operation("JumpOnRequiredGun", this, &Store::JumpOnRequiredGun)
        .Operation("ChangeWeapon", this, &Store::ChangeWeapon)
        .Operation("BuyClicked", this, &Store::BuyClicked)
        .Operation("BuyNoClicked", this, &Store::BuyNoClicked)
        .Operation("BuyYesClicked", this, &Store::BuyYesClicked)
        .Operation("OkNotEnoughCoinsClicked", this, &Store::OkNotEnoughCoinsClicked)
        .Operation("OkPurchasedGunClicked", this, &Store::OkPurchasedGunClicked)
        .Operation("EquipButtonAction", this, &Store::EquipButtonAction)
        .Operation("purchaseButtonAction", this, &Store::purchaseButtonAction)
        .Operation("populateWeaponAtIndex", this, &Store::populateWeaponAtIndex)
        .Operation("InGamePromotion", this, &Store::InGamePromotion);
}

// A key that was never stored reads as 0, so an unknown weapon counts as not owned.
bool Store::IsOwned(int index) { return Preferences::GetInt(Constants::WeaponPurchasedKey(index), 0) == 1; }

// ---- opening ----

void Store::OnEnable() {
    // With five models, both -1 and 5 fall back to 0. With no models even 0 is out of range, and
    // ShowWeapon then ignores it.
    if (!ValidIndex(currentWeaponIndex)) {
        Log::Write("Store: weapon " + std::to_string(currentWeaponIndex) + " is not in the store, showing weapon 0");
        currentWeaponIndex = 0;
    }
    previousWeaponIndex = currentWeaponIndex;
    equipedWeaponIndex = Preferences::GetInt(Constants::KEY_EQUIPED_WEAPON, 0);
    // The first weapon is owned once the store has shown it.
    if (currentWeaponIndex == 0) Preferences::SetInt(Constants::WeaponPurchasedKey(0), 1);
    HideAllWeapons();
    ShowWeapon(currentWeaponIndex, true);
    // Opened on any weapon, the arrows must only offer existing neighbours.
    RefreshNavigation();
    RefreshActionButtons();
    // Lets a waiting ChangeWeaponWhenReady carry on. Nothing in this class clears the flag again,
    // so later changes do not wait.
    isInitialized = true;
}

// ---- showing weapons ----

void Store::ShowWeapon(int index, bool show) {
    if (!ValidIndex(index)) return;
    SetActive(_weaponsArray[index], show);
    // The panel list may be shorter than the model list; a weapon beyond its end shows its model
    // without a description.
    if (index < static_cast<int>(_weaponInfo.size())) SetActive(_weaponInfo[index], show);
}

void Store::HideAllWeapons() {
    for (const ObjectRef& model : _weaponsArray) SetActive(model, false);
    for (const ObjectRef& info : _weaponInfo) SetActive(info, false);
}

// With three weapons, index 0 offers only next, index 1 both arrows and index 2 only previous.
void Store::RefreshNavigation() {
    SetActive(nextButton, currentWeaponIndex < WeaponCount() - 1);
    SetActive(previousButton, currentWeaponIndex > 0);
}

void Store::RefreshActionButtons() {
    const int shown = currentWeaponIndex;
    if (IsOwned(shown)) {
        SetActive(_buyButton, false);
        SetActive(_costImage, false);
        SetActive(_equippedButton, shown == equipedWeaponIndex);
        SetActive(_equipButton, shown != equipedWeaponIndex);
        return;
    }
    SetActive(_buyButton, true);
    SetActive(_costImage, true);
    SetActive(_equipButton, false);
    SetActive(_equippedButton, false);
    if (Platform::Text* price = _costText.Get())
        price->SetText(shown >= 0 && shown < static_cast<int>(gunsCost.size()) ? std::to_string(gunsCost[shown]) : "");
}

// Call this once the new weapon is shown: it brings arrows and action buttons in line with
// currentWeaponIndex and makes that index the one the next Step hides.
void Store::FinishChange() {
    RefreshNavigation();
    RefreshActionButtons();
    previousWeaponIndex = currentWeaponIndex;
}

// ---- navigation ----

void Store::buttonClick(int index) { onSTbuttonclick.Raise(index); }

void Store::Step(int by) {
    // The arrows only show where a neighbour exists; a stray call past the end changes nothing.
    if (!ValidIndex(currentWeaponIndex + by)) return;
    // Moving on from weapon 2 hides 2 and shows 3. This relies on the caller having set
    // previousWeaponIndex to 2 after the change before.
    ShowWeapon(previousWeaponIndex, false);
    currentWeaponIndex += by;
    ShowWeapon(currentWeaponIndex, true);
}

void Store::NextButtonClicked() {
    SetActive(storeParent, false);
    ClickSound();
    Step(1);
    FinishChange();
    // Switched back on even when Step refused the move, so a press at the end of the list does not
    // leave the store hidden.
    SetActive(storeParent, true);
}

void Store::PreviousButtonClicked() {
    SetActive(storeParent, false);
    ClickSound();
    Step(-1);
    FinishChange();
    SetActive(storeParent, true);
}

void Store::nextBackWeapon(Platform::GameObject* btn) {
    ClickSound();
    // Without a button the step goes forward, as it does for any other tag.
    const bool back = btn && btn->CompareTag(Constants::TAG_BTN_STORE_PREV_WEPN);
    Step(back ? -1 : 1);
    RefreshActionButtons();
    // Kept in step, so that the next change hides this model and not the one before it.
    previousWeaponIndex = currentWeaponIndex;
}

void Store::JumpOnRequiredGun(int index) {
    ClickSound();
    // Needed before the loops below: Step refuses to leave the list, so with four weapons a jump
    // to 9 would stay at 3 and never end.
    if (!ValidIndex(index)) {
        Log::Write("Store: no weapon " + std::to_string(index) + " to jump to");
        return;
    }
    while (currentWeaponIndex > index) PreviousButtonClicked();
    while (currentWeaponIndex < index) NextButtonClicked();
}

void Store::ChangeWeapon(int index) {
    if (!ValidIndex(index)) {
        Log::Write("Store: no weapon " + std::to_string(index) + " to show");
        return;
    }
    StartRoutine(ChangeWeaponWhenReady(index), "ChangeWeapon");
}

// The index is taken by value, so it stays valid while the routine waits across frames.
Platform::Routine Store::ChangeWeaponWhenReady(int index) {
    while (!isInitialized) co_await Platform::NextFrame();
    // Hides every model and not just the previous one, so the change works from whichever weapon
    // is on screen.
    HideAllWeapons();
    currentWeaponIndex = index;
    ShowWeapon(currentWeaponIndex, true);
    FinishChange();
}

// ---- buying and equipping ----

void Store::BuyClicked() {
    ClickSound();
    const int shown = currentWeaponIndex;
    if (Platform::Text* question = buyQuestionText.Get(); question && shown >= 0 && shown < static_cast<int>(gunsCost.size()))
        question->SetText(BuyQuestion(gunsCost[static_cast<std::size_t>(shown)]));
    SetActive(buyCanvas, true);
}

std::string Store::BuyQuestion(int price) { return "Spend " + std::to_string(price) + " coins on this rifle?"; }

void Store::BuyNoClicked() {
    ClickSound();
    SetActive(buyCanvas, false);
}

void Store::BuyYesClicked() {
    ClickSound();
    const int shown = currentWeaponIndex;
    SetActive(buyCanvas, false);
    // Checked against the price list, not the model list, since gunsCost is indexed below.
    if (shown < 0 || shown >= static_cast<int>(gunsCost.size())) {
        Log::Write("Store: weapon " + std::to_string(shown) + " has no price, purchase skipped");
        return;
    }
    HeaderFooter* header = Header("purchase");
    if (!header) return;
    const int price = gunsCost[shown];
    // A balance equal to the price is enough: 500 coins buy a weapon costing 500 and leave 0.
    if (header->TotalCoins() < price) {
        SetActive(notEnoughCoinsCanvas, true);
        return;
    }
    // The flag must be stored before RefreshActionButtons, which reads it to swap the buy button
    // for the equip button. Buying does not equip the weapon.
    Preferences::SetInt(Constants::WeaponPurchasedKey(shown), 1);
    header->SetTotalCoins(header->TotalCoins() - price);
    RefreshActionButtons();
    SetActive(gunPurchasedCanvas, true);
}

void Store::OkNotEnoughCoinsClicked() {
    ClickSound();
    SetActive(notEnoughCoinsCanvas, false);
}

void Store::OkPurchasedGunClicked() {
    ClickSound();
    SetActive(gunPurchasedCanvas, false);
}

void Store::EquipButtonAction() {
    ClickSound();
    const int shown = currentWeaponIndex;
    // Only an owned weapon can be taken into a level; the equip button shows for nothing else.
    if (!IsOwned(shown)) {
        Log::Write("Store: weapon " + std::to_string(shown) + " is not owned, equip skipped");
        return;
    }
    // Set before the refresh, which compares the shown weapon with this field to choose between
    // the equip and equipped buttons.
    equipedWeaponIndex = shown;
    // The session counts weapons from 1 while the store and the preferences count from 0:
    // equipping weapon 2 puts 3 here and stores 2.
    SessionManager::currentSelectedGunIndex = shown + 1;
    Preferences::SetInt(Constants::KEY_EQUIPED_WEAPON, shown);
    RefreshActionButtons();
}

// Takes the price from the economy row for the weapon's current upgrade level, so both the weapon
// and the level are range-checked before use. Unlike BuyYesClicked it opens no dialog, whether the
// purchase succeeds or the coins fall short.
void Store::purchaseButtonAction() {
    const int shown = currentWeaponIndex;
    const auto& weapons = EconomyManager::_weaponsEconomyModels;
    if (shown < 0 || shown >= static_cast<int>(weapons.size())) {
        Log::Write("Store: no economy data for weapon " + std::to_string(shown) + ", purchase skipped");
        return;
    }
    const auto& levels = weapons[shown].weaponAtributes;
    const int level = PlayerPrefManager::getUpdateIndexOfWeapon(shown);
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        Log::Write("Store: weapon " + std::to_string(shown) + " has no upgrade level " + std::to_string(level) +
                   ", purchase skipped");
        return;
    }
    HeaderFooter* header = Header("purchase");
    if (!header) return;
    const int price = levels[level].PRICE();
    if (header->TotalCoins() < price) return;
    Preferences::SetInt(Constants::WeaponPurchasedKey(shown), 1);
    RefreshActionButtons();
    header->SetTotalCoins(header->TotalCoins() - price);
}

void Store::populateWeaponAtIndex(int) {}

void Store::InGamePromotion(std::string ingameid) {
    const std::string address = GameConfig::Current().StorePage(AdsUtility::MyEscapeURL(ingameid));
    if (address.empty()) Log::Write("Store: no store address configured, promotion skipped");
    else Platform::Device::OpenURL(address);
}

} // namespace SingleSceneTemplate

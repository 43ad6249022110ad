#include "Platform/FirstPerson/WeaponList.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/FirstPerson/FirstPersonWeapon.h"

namespace Platform {

SNIPER_COMPONENT(WeaponList);

namespace {
constexpr const char* switchRoutine = "WeaponSwitch";
} // namespace

void WeaponList::Bind(Binder& binder) {
    binder("weapons", weapons)("firstWeapon", firstWeapon, Range::AtLeast(0))(
        "currentWeapon", currentWeapon, Range::AtLeast(-1))("switching", switching)(
        "switchTime", switchTime)("offhandThrowActive", offhandThrowActive)("sunLightObj", sunLightObj)(
        "shadeColor", shadeColor);
    binder.Operation("SelectWeapon", this, &WeaponList::SelectWeapon);
}

void WeaponList::Awake() {
    // Every weapon stays put away until Start selects one, so only the selected one wakes first.
    PutAwayAllBut(-1);
}

void WeaponList::Start() {
    if (currentWeapon < 0) SelectWeapon(firstWeapon);
}

void WeaponList::OnDisable() {
    // Its routines end with it: a switch that was under way is over.
    switching = false;
}

void WeaponList::SelectWeapon(int index) {
    if (index < 0 || index >= WeaponCount()) {
        Log::Write("WEAPONS: " + gameObject().Path() + ": no weapon slot " + std::to_string(index));
        return;
    }
    if (index == currentWeapon) return;
    // Read before currentWeapon changes: a first selection, coming from -1, is no switch and has
    // no draw time.
    const bool isSwitch = currentWeapon >= 0;
    // CurrentWeapon still means the old slot here, so this must come before the index is replaced.
    if (FirstPersonWeapon* previous = CurrentWeapon()) previous->CancelWeaponPull();
    PutAwayAllBut(index);
    currentWeapon = index;
    // Ends the timer of an unfinished switch. Otherwise, changing again 0.3 s into a 0.5 s switch
    // would clear the flag 0.2 s later.
    StopRoutine(switchRoutine);
    switching = isSwitch && switchTime > 0;
    if (GameObject* object = CurrentWeaponObject()) object->SetActive(true);
    if (FirstPersonWeapon* weapon = CurrentWeapon()) weapon->InitializeWeapon();
    if (switching) StartRoutine(FinishSwitch(), switchRoutine);
}

GameObject* WeaponList::CurrentWeaponObject() const {
    if (currentWeapon < 0 || currentWeapon >= WeaponCount()) return nullptr;
    return weapons[static_cast<std::size_t>(currentWeapon)].Get();
}

FirstPersonWeapon* WeaponList::CurrentWeapon() const { return WeaponOn(CurrentWeaponObject()); }

FirstPersonWeapon* WeaponList::WeaponOn(GameObject* object) {
    // Inactive children are searched too, so a weapon that is put away is still found.
    return object ? object->GetComponentInChildren<FirstPersonWeapon>(true) : nullptr;
}

void WeaponList::PutAwayAllBut(int index) {
    for (int i = 0; i < WeaponCount(); ++i)
        if (i != index)
            if (GameObject* object = weapons[static_cast<std::size_t>(i)].Get()) object->SetActive(false);
}

Routine WeaponList::FinishSwitch() {
    co_await WaitForSeconds(switchTime);
    switching = false;
}

} // namespace Platform

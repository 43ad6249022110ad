#include "Menus/MainMenu.h"

#include "Menus/GameManager.h"
#include "Menus/Session/Constants.h"
#include "Menus/StatisticsScreen.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Input/TouchControls.h"

SNIPER_COMPONENT_NAMED(SingleSceneTemplate::MainMenu, "MainMenu");

namespace SingleSceneTemplate {

using Keys = Constants;

void MainMenu::Bind(Platform::Binder& binder) {
    binder("aboutUs", aboutUs)("rateUs", rateUs)("once", once);
    binder.Operation("buttonClick", this, &MainMenu::buttonClick);
}

void MainMenu::buttonClick(int index) { onMMbuttonclick.Raise(index); }

void MainMenu::OnEnable() { CountShowingForRatePrompt(); }

void MainMenu::CountShowingForRatePrompt() {
    // Once the player has rated or declined for good, the prompt never comes back.
    if (Platform::Preferences::GetInt(Keys::rateUs, 0) != 0) return;
    // Starts at 1, so the third showing is the first with 3 % 3 == 0 and opens the prompt; the
    // sixth is next.
    const int count = Platform::Preferences::GetInt(Keys::rateCount, 1);
    if (count % ratePromptEvery == 0) {
        if (Platform::GameObject* prompt = rateUs.Get()) prompt->SetActive(true);
    }
    Platform::Preferences::SetInt(Keys::rateCount, count + 1);
}

void MainMenu::Update() {
    if (!Platform::TouchControls::BackKeyDown() || once || !BackKeyIsFree()) return;
    // Latched even when no game manager or dialog is found; the routine releases it either way.
    once = true;
    if (GameManager* manager = GameManager::instance) {
        if (Platform::GameObject* dialog = manager->ExitDialogue.Get()) dialog->SetActive(true);
    }
    StartRoutine(ReleaseBackKeyLatch(), "ReleaseBackKeyLatch");
}

bool MainMenu::BackKeyIsFree() const {
    const Platform::GameObject* about = aboutUs.Get();
    const Platform::GameObject* prompt = rateUs.Get();
    return !(about && about->activeInHierarchy()) && !(prompt && prompt->activeInHierarchy()) &&
           !StatisticsScreen::Showing();
}

Platform::Routine MainMenu::ReleaseBackKeyLatch() {
    co_await Platform::WaitForSeconds(backKeyLatchSeconds);
    once = false;
}

} // namespace SingleSceneTemplate

#include "Gameplay/GamePlayUIManager.h"

#include "Platform/Input/TouchControls.h"

#include <memory>

#include "Ads/Services/AdsUtility.h"
#include "Platform/Animation/Tweens.h"

SNIPER_COMPONENT(GamePlayUIManager);

void GamePlayUIManager::Bind(Platform::Binder& binder) {
    binder("clipText", clipText)("killCountText", killCountText)("zoomFactorText", zoomFactorText)
        ("healthBar", healthBar)("healthBarFiller", healthBarFiller)("timer", timer)("bloodImage", bloodImage)
        ("mirrorImage", mirrorImage)("_sliderController", _sliderController);
    binder.Operation("ButtonDown", this, &GamePlayUIManager::ButtonDown)
        .Operation("ButtonUp", this, &GamePlayUIManager::ButtonUp)
        .Operation("pauseButtonAction", this, &GamePlayUIManager::pauseButtonAction)
        .Operation("UpdateText", this, &GamePlayUIManager::UpdateText)
        .Operation("UpdateHealthFiller", this, &GamePlayUIManager::UpdateHealthFiller)
        .Operation("updateRemainingBullets", this, &GamePlayUIManager::updateRemainingBullets);
}

void GamePlayUIManager::ButtonDown(Platform::GameObject* obj) { OnButtonDown.Raise(obj); }

void GamePlayUIManager::ButtonUp(Platform::GameObject* obj) { OnButtonUp.Raise(obj); }

void GamePlayUIManager::Update() {
    if (Platform::TouchControls::TakeBackKey()) pauseButtonAction();
}

// The timer starts before the event is raised, because listeners may hide the HUD while Raise
// runs.
void GamePlayUIManager::pauseButtonAction() {
    ScheduleInterstitial();
    OnPauseBtnEvent.Raise();
}

void GamePlayUIManager::ScheduleInterstitial() {
    // The pause hides the HUD at once, which would end any routine of its own, so a tween on real
    // time is the timer: it outlives the hiding (the pause also stops game time) and is dropped
    // only if the HUD is destroyed first.
    auto elapsed = std::make_shared<float>(0.0f);
    // The tweened number only marks time: it runs from 0 to 1 over the delay, and reaching the end
    // fires the callback. The lambdas share ownership of it, so it outlives this call.
    Platform::Tweens::Current()
        .To<float>(
            gameObject(), [elapsed] { return *elapsed; }, [elapsed](float value) { *elapsed = value; }, 1.0f,
            static_cast<float>(pauseInterstitialDelay))
        .SetEase(Platform::Ease::Linear)
        .SetClock(Platform::TweenClock::RealTime)
        .OnComplete([] { AdsUtility::showAd(pauseInterstitialPlacement); });
}

// Keys are case-sensitive: "ammo" matches nothing and returns before any text is touched.
void GamePlayUIManager::UpdateText(std::string str, std::string value) {
    Platform::Text* text = nullptr;
    if (str == "Ammo") text = clipText.Get();
    else if (str == "Kills") text = killCountText.Get();
    else if (str == "ZoomFactor") text = zoomFactorText.Get();
    else return;
    if (text) text->SetText(value);
}

void GamePlayUIManager::UpdateHealthFiller(float value) {
    if (Platform::Image* filler = healthBarFiller.Get()) filler->SetFillAmount(value);
}

// The arguments come in the reverse of the displayed order: (10, 7) shows "7/10". This writes the
// same text as the "Ammo" key of UpdateText, so the later call wins.
void GamePlayUIManager::updateRemainingBullets(int clipSize, int remainingBullets) {
    if (Platform::Text* text = clipText.Get())
        text->SetText(std::to_string(remainingBullets) + "/" + std::to_string(clipSize));
}

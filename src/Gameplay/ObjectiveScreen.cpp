#include "Gameplay/ObjectiveScreen.h"

#include <string>

#include "Ads/Services/AdsUtility.h"
#include "Platform/Input/TouchControls.h"

SNIPER_COMPONENT(ObjectiveScreen);

void ObjectiveScreen::Bind(Platform::Binder& binder) {
    binder("objectiveText", objectiveText)("coinsText", coinsText)("xpText", xpText)("_dataModel", _dataModel)(
        "levelObjectiveText", levelObjectiveText)("stakesText", stakesText);
    binder.Operation("buttonClick", this, &ObjectiveScreen::buttonClick);
}

void ObjectiveScreen::OnEnable() {
    if (auto* text = objectiveText.Get()) text->SetText(objectiveLine);
    if (auto* text = coinsText.Get()) text->SetText(std::to_string(_dataModel.coins));
    if (auto* text = xpText.Get()) text->SetText(std::to_string(_dataModel.rewardXP));
    if (auto* text = levelObjectiveText.Get()) text->SetText(_dataModel.objectiveTxt);
    if (auto* text = stakesText.Get()) text->SetText(_dataModel.StakesLine());
}

void ObjectiveScreen::buttonClick(Platform::GameObject* btn) {
    // The banner is hidden and shown again under this screen's placement before listeners hear of
    // the press.
    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);
    AdsUtility::showBanner(bannerPlacement, AdsUtility::BannerViewNormal);
    onOBJbuttonclick.Raise(btn);
}

void ObjectiveScreen::Update() {
    if (Platform::TouchControls::TakeBackKey()) onOBJbackKey.Raise();
}

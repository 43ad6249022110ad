#include "Menus/PrivacySettings.h"

#include "Ads/ConsentScript.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"

SNIPER_COMPONENT(PrivacySettings);

using Keys = SingleSceneTemplate::Constants;
using Platform::Preferences;

void PrivacySettings::Bind(Platform::Binder& binder) {
    binder("answerText", answerText);
    binder.Operation("PrivacyClicked", this, &PrivacySettings::PrivacyClicked);
}

const char* PrivacySettings::AnswerLine() {
    if (Preferences::GetInt(Keys::consentAccepted, 0) == 0) return "Privacy: not answered yet";
    return Preferences::GetInt(Keys::consentValue, 0) != 0 ? "Privacy: ads and analytics may use personal data"
                                                            : "Privacy: no personal data for ads and analytics";
}

void PrivacySettings::Update() {
    Platform::Text* text = answerText.Get();
    if (text && text->text != AnswerLine()) text->SetText(AnswerLine());
}

void PrivacySettings::PrivacyClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    ConsentScript* consent = ConsentScript::Current();
    if (!consent) {
        Platform::Log::Write("PrivacySettings: no consent object in the game (it comes with the loading scene)");
        if (Platform::Text* text = answerText.Get()) text->SetText("The question can't be asked now");
        return;
    }
    consent->AskAgain();
}

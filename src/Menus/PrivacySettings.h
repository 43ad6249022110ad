#pragma once
#include "Platform/Core/Component.h"
#include "Platform/UI/Text.h"

/// The settings panel's PRIVACY button: asks the consent question of the first run again, and the
/// answer starts the ad and analytics services again with it (ConsentScript::AskAgain), so taking
/// consent back is one click, as giving it was. A line beside it says what the stored answer is.
class PrivacySettings final : public Platform::Component {
public:
    /// Says the stored answer; kept up to date while the panel shows.
    Platform::Ref<Platform::Text> answerText;

    void PrivacyClicked();

    void Bind(Platform::Binder& binder) override;
    void Update() override;

    /// The line for the stored answer.
    static const char* AnswerLine();
};

#pragma once
#include "Platform/Core/Component.h"

/// The rate prompt the main menu offers on every third visit. Rating or declining for good stores
/// "RateUs" = 1, which ends the offers; "not now" leaves it, so the prompt comes back.
class RateUs final : public Platform::Component {
public:
    /// Click sound, "RateUs" = 1, the game's store page opened, prompt hidden.
    void RateUsClicked();
    /// Click sound, prompt hidden; it is offered again later.
    void NotNowClicked();
    /// Click sound, "RateUs" = 1, prompt hidden.
    void NeverClicked();

    void Bind(Platform::Binder& binder) override;

private:
    void Close();
};

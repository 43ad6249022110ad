#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"

namespace SingleSceneTemplate {

/// The main menu screen. Its buttons raise onMMbuttonclick with their index (0 play, 1 about us);
/// the menu manager switches screens. It also counts its own showings for the rate prompt and opens
/// the exit dialog on the back key.
class MainMenu final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> aboutUs;
    /// The rate prompt.
    Platform::Ref<Platform::GameObject> rateUs;
    static inline Platform::Event<int> onMMbuttonclick;
    /// Set while the back key has just opened the exit dialog, so a second press within a second
    /// does nothing.
    bool once = false;

    static constexpr int ratePromptEvery = 3;
    static constexpr double backKeyLatchSeconds = 1;

    void buttonClick(int index);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;

private:
    void CountShowingForRatePrompt();
    bool BackKeyIsFree() const;
    Platform::Routine ReleaseBackKeyLatch();
};

} // namespace SingleSceneTemplate

#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

/// The pause screen: the level's objective (written by the hub when it pauses) and the resume,
/// restart and home buttons, told apart by their tags ("TAG_BTN_PAUSE_RESUME", ...). The hub acts
/// on onPausebuttonclick.
class PauseScrene final : public Platform::Component {
public:
    using PauseButtonClick = Platform::Event<Platform::GameObject*>;

    /// The level's objective.
    Platform::Ref<Platform::Text> gpText;

    /// A button of the screen was pressed; carries the button's object.
    static inline PauseButtonClick onPausebuttonclick;

    /// The back key (Esc) was pressed on the screen: the hub resumes as the resume button does.
    static inline Platform::Event<> onPauseBackKey;

    /// Bound to the resume, restart and home buttons.
    void buttonClick(Platform::GameObject* btn);

    void Bind(Platform::Binder& binder) override;
    void Update() override;
};

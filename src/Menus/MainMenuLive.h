#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace SingleSceneTemplate {

/// The buttons of the live-backdrop main menu: they raise their own event with their index.
/// Nothing listens yet; the classic main menu carries the flow.
class MainMenuLive final : public Platform::Component {
public:
    static inline Platform::Event<int> onMMbuttonclick;

    void buttonClick(int index) { onMMbuttonclick.Raise(index); }

    void Bind(Platform::Binder& binder) override;
};

} // namespace SingleSceneTemplate

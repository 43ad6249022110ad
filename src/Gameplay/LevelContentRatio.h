#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollRect.h"

/// Scrolls the menu's level list, when it starts, to the last level the player can open.
class LevelContentRatio final : public Platform::Component {
public:
    /// The horizontal scroll view of the list.
    Platform::Ref<Platform::ScrollRect> myscrollRect;
    /// The cards' buttons, in list order.
    std::vector<Platform::Ref<Platform::Button>> LevelCards;
    /// Index of the last interactable card, found when the component starts.
    int currentValue = 0;
    /// Scrolls one whole list width further.
    bool adjustscreen = false;

    void Bind(Platform::Binder& binder) override;
    void Start() override;

private:
    void FindLastOpenCard();
};

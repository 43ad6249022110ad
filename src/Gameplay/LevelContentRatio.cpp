/*
 * Turns the position of the last interactable card into a horizontal scroll share, once, at start.
 * The cards' interactable flags must therefore be set before Start runs.
 */
#include "Gameplay/LevelContentRatio.h"

SNIPER_COMPONENT(LevelContentRatio);

void LevelContentRatio::Bind(Platform::Binder& binder) {
    binder("myscrollRect", myscrollRect)("LevelCards", LevelCards)("currentValue", currentValue)
        ("adjustscreen", adjustscreen);
}

void LevelContentRatio::Start() {
    FindLastOpenCard();
    Platform::ScrollRect* scroll = myscrollRect.Get();
    // An empty list has no share to scroll to.
    if (!scroll || LevelCards.empty()) return;
    // Both sides are cast because integer division would give 0 for each index below the size.
    // Index 4 of 10 cards gives 0.4, or 1.4 with adjustscreen.
    const float share = static_cast<float>(currentValue) / static_cast<float>(LevelCards.size());
    scroll->SetHorizontalNormalizedPosition(adjustscreen ? share + 1.0f : share);
}

void LevelContentRatio::FindLastOpenCard() {
    // Later matches overwrite earlier ones; with no interactable card the bound currentValue
    // stays.
    for (std::size_t index = 0; index < LevelCards.size(); ++index)
        if (const Platform::Button* card = LevelCards[index].Get(); card && card->interactable)
            currentValue = static_cast<int>(index);
}

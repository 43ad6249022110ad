#pragma once
#include "Gameplay/Levels/ObjectiveScreenModel.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"

/// The screen shown before play: the objective line, the level's coin and experience rewards, and
/// the start button. The hub hands it the level's record (dataModel) before it activates it, and
/// starts play when its start button raises onOBJbuttonclick.
class ObjectiveScreen final : public Platform::Component {
public:
    using ObjctvButtonClick = Platform::Event<Platform::GameObject*>;

    Platform::Ref<Platform::Text> objectiveText;
    Platform::Ref<Platform::Text> coinsText;
    Platform::Ref<Platform::Text> xpText;
    /// Beside the screen's own line: the level's own objective, and its stakes (targets, the
    /// countdown, headshots).
    Platform::Ref<Platform::Text> levelObjectiveText;
    Platform::Ref<Platform::Text> stakesText;
    /// The current level's record; its texts are shown each time the screen is enabled.
    ObjectiveScreenModel _dataModel;

    /// A button of the screen was pressed; carries the button's object (tell them apart by tag).
    static inline ObjctvButtonClick onOBJbuttonclick;
    /// The back key (Esc) was pressed on the screen: the hub goes back to the level list.
    static inline Platform::Event<> onOBJbackKey;

    /// The line every level shows here (the level's own objective is on the pause screen).
    static constexpr const char* objectiveLine = "Kill all animals before they escape.";
    /// Placement of the normal banner shown again when a button is pressed.
    static constexpr int bannerPlacement = 6;

    const ObjectiveScreenModel& dataModel() const { return _dataModel; }
    /// Sets the record; shown from the next enabling on.
    void dataModel(const ObjectiveScreenModel& model) { _dataModel = model; }

    /// Bound to the screen's buttons: moves the normal banner to its placement, then raises onOBJbuttonclick.
    void buttonClick(Platform::GameObject* btn);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void Update() override;
};

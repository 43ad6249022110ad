#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

/// The statistics screen of the main menu: the player's record (Statistics) as figures, kills by
/// animal kind and by rifle, and a bar chart of the accuracy of the last levels drawn with the
/// interface's own images (one bar per level, oldest on the left, full height at 100 %). It reads
/// the record each time it is shown.
class StatisticsScreen final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> figuresText;
    Platform::Ref<Platform::Text> kindsText;
    Platform::Ref<Platform::Text> riflesText;
    Platform::Ref<Platform::Text> chartCaption;
    /// The chart's bars, left to right; bars beyond the levels played are hidden.
    std::vector<Platform::Ref<Platform::RectTransform>> chartBars;
    /// Pixels of a bar at 100 % accuracy.
    float chartHeight = 150;

    /// The close button: click sound, screen hidden.
    void CloseClicked();
    /// Shows the record as stored now.
    void Refresh();

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    /// The back key (Esc) closes the screen, at the end of the frame, so that the main menu still
    /// sees it shown in that frame and opens no exit dialog under it.
    void Update() override;
    void LateUpdate() override;

    /// The screen is shown: the main menu leaves the back key to it.
    static bool Showing() { return showing_ > 0; }

private:
    static inline int showing_ = 0;
    bool closeAtFrameEnd_ = false;
};

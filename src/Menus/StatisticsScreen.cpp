#include "Menus/StatisticsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Menus/Session/EconomyManager.h"
#include "Menus/Session/SoundManager.h"
#include "Menus/Session/Statistics.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/TouchControls.h"

SNIPER_COMPONENT(StatisticsScreen);

namespace {

std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

std::string Metres(float metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", metres);
    return text;
}

std::string RifleName(int rifle) {
    const auto& rifles = SingleSceneTemplate::EconomyManager::_weaponsEconomyModels;
    if (rifle >= 0 && rifle < static_cast<int>(rifles.size()) && !rifles[rifle].name.empty()) return rifles[rifle].name;
    return "Rifle " + std::to_string(rifle + 1);
}

void Show(const Platform::Ref<Platform::Text>& text, const std::string& line) {
    if (Platform::Text* shown = text.Get()) shown->SetText(line);
}

} // namespace

void StatisticsScreen::Bind(Platform::Binder& binder) {
    binder("figuresText", figuresText)("kindsText", kindsText)("riflesText", riflesText)("chartCaption", chartCaption)(
        "chartBars", chartBars)("chartHeight", chartHeight);
    binder.Operation("CloseClicked", this, &StatisticsScreen::CloseClicked).Operation("Refresh", this, &StatisticsScreen::Refresh);
}

void StatisticsScreen::OnEnable() {
    ++showing_;
    closeAtFrameEnd_ = false;
    Refresh();
}

void StatisticsScreen::OnDisable() { --showing_; }

void StatisticsScreen::Update() {
    if (Platform::TouchControls::BackKeyDown()) closeAtFrameEnd_ = true;
}

void StatisticsScreen::LateUpdate() {
    if (closeAtFrameEnd_) CloseClicked();
}

void StatisticsScreen::CloseClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    gameObject().SetActive(false);
}

void StatisticsScreen::Refresh() {
    const Statistics::Summary record = Statistics::Read();
    Show(figuresText, "Shots  " + std::to_string(record.shots) + "\nHits  " + std::to_string(record.hits) +
                          "\nHeadshots  " + std::to_string(record.headshots) + "\nAccuracy  " +
                          Percent(record.accuracy()) + "\nLongest kill  " + Metres(record.longestKill));
    std::string kinds;
    for (const auto& [kind, kills] : record.kindKills) kinds += (kinds.empty() ? "" : "\n") + kind + "  " + std::to_string(kills);
    Show(kindsText, kinds.empty() ? "No kill yet" : kinds);
    std::string rifles;
    for (const auto& [rifle, kills] : record.rifleKills)
        rifles += (rifles.empty() ? "" : "\n") + RifleName(rifle) + "  " + std::to_string(kills);
    Show(riflesText, rifles.empty() ? "No kill yet" : rifles);

    const std::size_t levels = record.recentAccuracy.size();
    Show(chartCaption, levels == 0 ? "ACCURACY: no level finished with a shot yet"
                                   : "ACCURACY, LAST " + std::to_string(levels) + (levels == 1 ? " LEVEL" : " LEVELS"));
    for (std::size_t bar = 0; bar < chartBars.size(); ++bar) {
        Platform::RectTransform* rect = chartBars[bar].Get();
        if (!rect) continue;
        const bool played = bar < levels;
        rect->gameObject().SetActive(played);
        // A level with no hit still shows a sliver, so the bar says "played".
        if (played) rect->sizeDelta.y = std::max(2.0f, record.recentAccuracy[bar] * chartHeight);
    }
}

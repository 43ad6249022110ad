#include "Menus/SaveSettings.h"

#include <filesystem>

#include "Ads/ConsentScript.h"
#include "Menus/SaveFile.h"
#include "Menus/Session/Constants.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneManager.h"

SNIPER_COMPONENT(SaveSettings);

void SaveSettings::Bind(Platform::Binder& binder) {
    binder("statusText", statusText);
    binder.Operation("ExportClicked", this, &SaveSettings::ExportClicked)
        .Operation("ImportClicked", this, &SaveSettings::ImportClicked);
}

std::string SaveSettings::SavePath() {
    const std::string& folder = Platform::Engine::Current().options().dataDir;
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / SaveFile::settingsFileName).string();
}

void SaveSettings::Show(const std::string& line) {
    Platform::Log::Write("SAVE: " + line);
    // The panel is narrow: the file's name, not the whole path of the data folder.
    std::string shown = line;
    if (const std::string path = SavePath(); !path.empty() && shown.starts_with(path))
        shown.replace(0, path.size(), SaveFile::settingsFileName);
    if (Platform::Text* text = statusText.Get()) text->SetText(shown);
}

// The stored consent answer: 1 yes, 0 no, -1 not answered.
int SaveSettings::ConsentAnswer() {
    if (Platform::Preferences::GetInt(SingleSceneTemplate::Constants::consentAccepted, 0) == 0) return -1;
    return Platform::Preferences::GetInt(SingleSceneTemplate::Constants::consentValue, 0) != 0 ? 1 : 0;
}

void SaveSettings::ExportClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    const std::string path = SavePath();
    if (path.empty()) return Show("No data folder: nothing to export to");
    if (auto error = SaveFile::Export(Platform::Engine::Current().preferences, path)) return Show(*error);
    Show(std::string("Save exported to ") + SaveFile::settingsFileName + " in the data folder");
}

void SaveSettings::ImportClicked() {
    SoundManager::PlayFX(SoundManager::FX::ButtonClick);
    const std::string path = SavePath();
    if (path.empty()) return Show("No data folder: nothing to import from");
    const int consentBefore = ConsentAnswer();
    if (auto error = SaveFile::Import(Platform::Engine::Current().preferences, path)) return Show(*error);
    // The save carries a consent answer: the running services follow it, as the PRIVACY button does.
    if (const int consent = ConsentAnswer(); consent != consentBefore && consent >= 0)
        if (ConsentScript* script = ConsentScript::Current()) {
            if (consentBefore < 0) script->StartAds(consent != 0);
            else script->RestartServices(consent != 0);
        }
    Show("Save imported: the menu starts again");
    StartRoutine(ReloadMenu(), "ReloadMenu");
}

// The screens read the save when they start, so the menu starts again on the imported one.
Platform::Routine SaveSettings::ReloadMenu() {
    co_await Platform::WaitForSecondsRealtime(reloadDelay);
    Platform::SceneManager::LoadScene("MenuScene");
}

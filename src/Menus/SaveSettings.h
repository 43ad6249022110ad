#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Platform/UI/Text.h"

/// The settings panel's save buttons: EXPORT SAVE writes the whole save to the file
/// SaveFile::settingsFileName in the data folder, IMPORT SAVE reads that same file back (checked
/// whole first; a refused file changes nothing) and then starts the menu again on the new save
/// (and the ad and analytics services, when the save holds another consent answer).
/// The file's name is fixed: nothing a player types or a file says can point it elsewhere.
class SaveSettings final : public Platform::Component {
public:
    /// The line that says what happened.
    Platform::Ref<Platform::Text> statusText;

    void ExportClicked();
    void ImportClicked();

    void Bind(Platform::Binder& binder) override;

    /// Real seconds the "imported" line shows before the menu starts again.
    static constexpr float reloadDelay = 1.5f;

private:
    /// The save file in the data folder; empty when the game keeps no data folder.
    static std::string SavePath();
    static int ConsentAnswer();
    void Show(const std::string& line);
    Platform::Routine ReloadMenu();
};

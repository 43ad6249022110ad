#include "Menus/Session/ComfortSettings.h"

#include "Platform/Core/Preferences.h"

using Platform::Color;
using Platform::Preferences;

bool ComfortSettings::LeftHanded() { return Preferences::GetInt(leftHandedKey, 0) != 0; }

bool ComfortSettings::ColourBlindSafe() { return Preferences::GetInt(colourBlindKey, 0) != 0; }

bool ComfortSettings::AlarmMarks() { return Preferences::GetInt(alarmMarksKey, 0) != 0; }

bool ComfortSettings::Toggle(const char* key) {
    const bool on = Preferences::GetInt(key, 0) == 0;
    Preferences::SetInt(key, on ? 1 : 0);
    return on;
}

void ComfortSettings::ResetToDefaults() {
    for (const char* key : {leftHandedKey, colourBlindKey, alarmMarksKey}) Preferences::DeleteKey(key);
}

// The safe set is taken from a palette chosen to stay apart under every common colour-vision deficiency.
Color ComfortSettings::WarningColour() {
    return ColourBlindSafe() ? Color{0.902f, 0.624f, 0.0f, 1} : Color{1.0f, 0.2f, 0.16f, 1};
}

Color ComfortSettings::PlainColour() { return Color{1, 1, 1, 1}; }

Color ComfortSettings::MarkerColour() {
    return ColourBlindSafe() ? Color{0.337f, 0.706f, 0.914f, 1} : Color{1.0f, 0.55f, 0.1f, 1};
}

Color ComfortSettings::CrosshairColour() {
    return ColourBlindSafe() ? Color{0.941f, 0.894f, 0.259f, 1} : Color{1, 1, 1, 1};
}

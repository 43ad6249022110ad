#pragma once
#include "Platform/Core/Math.h"

/// The player's comfort and aid preferences that the Parts leave to the player: a left-handed HUD,
/// colour-blind-safe markers and crosshair, and marks over the animals and people a shot alarmed.
/// Each is a stored preference beside the volumes (off by default), read where it is used every
/// frame, so a change from the settings panel applies at once. The colours of the game's own aids
/// (the scope's range read-out, the miss marker, the alarm marks) come from here, so the safe set
/// replaces all of them together.
class ComfortSettings {
public:
    static constexpr const char* leftHandedKey = "HudLeftHanded";
    static constexpr const char* colourBlindKey = "ColourBlindSafe";
    static constexpr const char* alarmMarksKey = "AlarmMarks";

    static bool LeftHanded();
    static bool ColourBlindSafe();
    static bool AlarmMarks();
    /// Flips a 0/1 preference and returns its new value.
    static bool Toggle(const char* key);
    /// Deletes the three keys: every aid back to its default.
    static void ResetToDefaults();

    /// Something is wrong (out of reach): red, or the safe set's orange.
    static Platform::Color WarningColour();
    /// Neutral read-outs: white in both sets.
    static Platform::Color PlainColour();
    /// Where a shot struck and who heard it: orange, or the safe set's sky blue.
    static Platform::Color MarkerColour();
    /// The colour a crosshair is drawn in over the world: the safe set's yellow reads on every
    /// background for every kind of colour vision.
    static Platform::Color CrosshairColour();
};
